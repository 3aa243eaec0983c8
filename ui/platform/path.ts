// The application's per-user folders and path joining, through the shell's path plugin.
import { invoke } from './core';
import { BaseDirectory } from './fs';

function folder(directory: BaseDirectory): Promise<string> {
  return invoke('plugin:path|resolve_directory', { directory });
}

export const appConfigDir = (): Promise<string> => folder(BaseDirectory.AppConfig);
export const appDataDir = (): Promise<string> => folder(BaseDirectory.AppData);
export const appLocalDataDir = (): Promise<string> => folder(BaseDirectory.AppLocalData);
export const appCacheDir = (): Promise<string> => folder(BaseDirectory.AppCache);
export const appLogDir = (): Promise<string> => folder(BaseDirectory.AppLog);
export const homeDir = (): Promise<string> => folder(BaseDirectory.Home);

/** The parts joined by "/" and normalised; a later absolute part does not restart the path. */
export function join(...paths: string[]): Promise<string> {
  return invoke('plugin:path|join', { paths });
}

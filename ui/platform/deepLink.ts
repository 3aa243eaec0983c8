// Links of the program's own URL scheme, through the shell's deep-link plugin.
import { invoke, listen } from './core';

/** The links the program was started with; null after a reload or when there were none. */
export function getCurrent(): Promise<string[] | null> {
  return invoke('plugin:deep-link|get_current');
}

/** Links that later starts of the program hand over, one call per start. */
export function onOpenUrl(handler: (urls: string[]) => void): Promise<() => void> {
  return listen<string[]>('deep-link://new-url', (event) => handler(event.payload));
}

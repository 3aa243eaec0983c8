// Hands files to the desktop through the shell's opener plugin.
import { invoke } from './core';

/** Shows the file (or files) selected in the file manager; paths are absolute. */
export function revealItemInDir(path: string | string[]): Promise<void> {
  return invoke(
    'plugin:opener|reveal_item_in_dir',
    typeof path === 'string' ? { path } : { paths: path },
  );
}

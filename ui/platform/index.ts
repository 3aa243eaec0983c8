// The page's access to the native shell. Plugin wrappers come as namespaces, since several
// share a name (load, open, …).
export { invoke, listen } from './core';
export type { EventHandler, KorvanShell, ShellEvent } from './core';
export { Database } from './sql';
export type { QueryResult } from './sql';
export { BaseDirectory } from './fs';
export * as fs from './fs';
export * as path from './path';
export * as store from './store';
export * as dialog from './dialog';
export * as opener from './opener';
export * as deepLink from './deepLink';

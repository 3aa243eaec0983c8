// Key-value stores through the shell's store plugin: one JSON file each, in the application's
// data folder unless the path is absolute. Changes stay in memory until save().
import { invoke } from './core';

export interface StoreOptions {
  /** The values of a store whose file does not exist yet, and what reset() returns to. */
  defaults?: Record<string, unknown>;
}

export class Store {
  /** The resource id the plugin gave the loaded store. */
  readonly rid: number;

  constructor(rid: number) {
    this.rid = rid;
  }

  private call<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`plugin:store|${command}`, { rid: this.rid, ...args });
  }

  /** The value, or undefined when the key is missing (a stored null stays null). */
  async get<T>(key: string): Promise<T | undefined> {
    const [value, exists] = await this.call<[T, boolean]>('get', { key });
    return exists ? value : undefined;
  }

  set(key: string, value: unknown): Promise<void> {
    return this.call('set', { key, value });
  }

  has(key: string): Promise<boolean> {
    return this.call('has', { key });
  }

  /** True when the key was there. */
  delete(key: string): Promise<boolean> {
    return this.call('delete', { key });
  }

  clear(): Promise<void> {
    return this.call('clear');
  }

  /** Back to the defaults the store was loaded with. */
  reset(): Promise<void> {
    return this.call('reset');
  }

  keys(): Promise<string[]> {
    return this.call('keys');
  }

  values<T>(): Promise<T[]> {
    return this.call('values');
  }

  entries<T>(): Promise<Array<[string, T]>> {
    return this.call('entries');
  }

  length(): Promise<number> {
    return this.call('length');
  }

  /** Reads the file again; changes not saved are dropped. */
  reload(): Promise<void> {
    return this.call('reload');
  }

  /** Writes the values to the file (replacing it whole). */
  save(): Promise<void> {
    return this.call('save');
  }

  /** Forgets the loaded store without saving; the next load reads the file again. */
  close(): Promise<void> {
    return invoke('plugin:resources|close', { rid: this.rid });
  }
}

/** Loads the store at `path`; loading a path that is already loaded gives the same store. */
export async function load(path: string, options: StoreOptions = {}): Promise<Store> {
  return new Store(await invoke<number>('plugin:store|load', { path, options }));
}

/** The store already loaded from `path`, if any. */
export async function getStore(path: string): Promise<Store | undefined> {
  const rid = await invoke<number | null>('plugin:store|get_store', { path });
  return rid === null ? undefined : new Store(rid);
}

// SQLite databases through the shell's sql plugin. "sqlite:<name>" opens a file in the
// application's configuration folder, "sqlite:/absolute/path" any other file.
import { invoke } from './core';

export interface QueryResult {
  rowsAffected: number;
  /** The rowid of the last inserted row (0 when the connection never inserted one). */
  lastInsertId: number;
}

export class Database {
  /** The "sqlite:…" name the database was loaded with. */
  readonly path: string;

  private constructor(path: string) {
    this.path = path;
  }

  /** Opens the database (creating the file if needed); foreign keys are enforced. */
  static async load(path: string): Promise<Database> {
    return new Database(await invoke<string>('plugin:sql|load', { db: path }));
  }

  /**
   * Sends the open and answers at once a handle whose calls go out right behind it: the plugin
   * runs a file's calls in the order they came, so a first query waits for the open without a
   * round trip of its own. `loaded` settles as `load` does; a call behind a failed open fails.
   */
  static loadAhead(path: string): { db: Database; loaded: Promise<Database> } {
    return { db: new Database(path), loaded: Database.load(path) };
  }

  /** Runs a statement; values bind to `$1`, `$2`, … by number and to `?` in order. */
  execute(query: string, bindValues: unknown[] = []): Promise<QueryResult> {
    return invoke<QueryResult>('plugin:sql|execute', { db: this.path, query, values: bindValues });
  }

  /** Runs a query; T is the row array, one object per row keyed by column name. */
  select<T>(query: string, bindValues: unknown[] = []): Promise<T> {
    return invoke<T>('plugin:sql|select', { db: this.path, query, values: bindValues });
  }

  /** Closes the connection once its queued statements ran; false when it was not open. */
  close(): Promise<boolean> {
    return invoke<boolean>('plugin:sql|close', { db: this.path });
  }
}

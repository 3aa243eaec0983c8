// Helpers for the data layer's tests (Node only): databases written the way older versions of
// the program left them, in storage roots inside the test host's cache folder.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { DATABASE_FILE_NAME, getCustomDataRoot, setCustomDataRoot } from '@/data/storageLayout';
import { Database } from '@/platform/sql';
import { testFolders } from './testing';

/** A new folder below the app's cache folder (inside the file-access scope). */
export function makeRoot(name: string): string {
  const root = join(testFolders().cache, name);
  mkdirSync(root, { recursive: true });
  return root;
}

/**
 * Writes `korvan-learn.db` into `root` with the statements given, foreign keys off (as files
 * written before they were enforced), and closes it again. The page opens only the database
 * file of the storage location in force: `root` is that location while the file is written
 * (an empty file is a database to SQLite, and enough for the backend to take the root), and
 * the stored root is put back afterwards.
 */
export async function writeDatabase(root: string, statements: readonly string[]): Promise<string> {
  const file = join(root, DATABASE_FILE_NAME);
  writeFileSync(file, '', { flag: 'a' });
  const previousRoot = await getCustomDataRoot();
  await setCustomDataRoot(root);
  try {
    const db = await Database.load(`sqlite:${file}`);
    await db.execute('PRAGMA foreign_keys = OFF');
    for (const statement of statements) await db.execute(statement);
    await db.close();
  } finally {
    await setCustomDataRoot(previousRoot);
  }
  return file;
}

export interface SchemaObject {
  type: string;
  name: string;
  tbl_name: string;
}

export async function schemaObjects(db: Database): Promise<SchemaObject[]> {
  return db.select<SchemaObject[]>(
    `SELECT type, name, tbl_name FROM sqlite_master
     WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name`,
  );
}

export async function columnNames(db: Database, table: string): Promise<string[]> {
  const rows = await db.select<Array<{ name: string }>>('SELECT name FROM pragma_table_info(?)', [
    table,
  ]);
  return rows.map((row) => row.name);
}

// Before the page opens its database: whether the file is one it may open. A damaged file (not
// a database, cut short, unreadable, read-only, or written by a later program) gets its own
// screen, and nothing opens it for writing (the backend refuses the page's open as well).
import { invoke } from '@/platform/core';
import { getDatabaseFilePath } from './storageLayout';

export type CollectionProblem =
  'notDatabase' | 'truncated' | 'unreadable' | 'readOnly' | 'newerSchema';

export interface CollectionDamage {
  problem: CollectionProblem;
  /** The database file, as the storage layout names it. */
  path: string;
  /** SQLite's or the system's own words, or empty. */
  detail: string;
}

interface CollectionReport {
  path: string;
  problem: CollectionProblem | null;
  detail: string;
}

/** What is wrong with the collection's database file, or null when nothing is. */
export async function checkCollection(): Promise<CollectionDamage | null> {
  const databasePath = await getDatabaseFilePath();
  const report = await invoke<CollectionReport>('check_collection', { databasePath });
  return report.problem === null
    ? null
    : { problem: report.problem, path: report.path, detail: report.detail };
}

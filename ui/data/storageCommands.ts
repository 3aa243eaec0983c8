// The backend's storage commands. They copy files only; the caller decides every path and
// closes the page's database connection before the first three.
import { invoke } from '@/platform/core';

export interface StorageSources {
  sourceDatabase: string;
  sourceMedia: string;
  sourceCovers: string;
}

/** Copies the database and both image folders into `targetRoot`, which must not exist yet. */
export function migrateStorageFiles(args: StorageSources & { targetRoot: string }): Promise<null> {
  return invoke('migrate_storage_files', { ...args });
}

/**
 * Copies a custom location back into the default folders; the default database is swapped
 * through a temporary copy, the previous one kept as a backup for `rollbackDefaultDatabase`.
 */
export function restoreStorageFiles(
  args: StorageSources & { targetDatabase: string; targetMedia: string; targetCovers: string },
): Promise<null> {
  return invoke('restore_storage_files', { ...args });
}

/** Puts back the default database that the last restore replaced (if it kept one). */
export function rollbackDefaultDatabase(targetDatabase: string): Promise<null> {
  return invoke('rollback_default_database', { targetDatabase });
}

/** The path as text to show, copy and reveal. */
export function resolveStoragePathForExternalAccess(path: string): Promise<string> {
  return invoke('resolve_storage_path_for_external_access', { path });
}

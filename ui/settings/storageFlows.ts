// Moving the collection to a folder of the user's choice and back to the default folders. The
// page's connection is closed before the backend touches a file, the new database is checked
// after the copy, and any failure puts the previous location back in force.
import { whileCollectionBusy } from '@/data/collectionBusy';
import { releaseDatabase, reopenDatabase } from '@/data/database';
import {
  migrateStorageFiles,
  resolveStoragePathForExternalAccess,
  restoreStorageFiles,
  rollbackDefaultDatabase,
} from '@/data/storageCommands';
import {
  getCustomDataRoot,
  getDefaultStorageLayout,
  resolveStorageLayout,
  setCustomDataRoot,
  type StorageLayout,
} from '@/data/storageLayout';
import { fireWindowEvent, STORAGE_CHANGED } from '@/data/windowEvents';
import { confirm, open } from '@/platform/dialog';
import { homeDir, join } from '@/platform/path';

/** The folder made inside the folder the user chooses. */
const ROOT_FOLDER_NAME = 'KORVAN Dedod';

/** The dialog texts of both flows, translated when the action starts. */
export interface StorageDialogTexts {
  integrityFailed: string;
  chooseTitle: string;
  changeTitle: string;
  changeConfirm: (path: string) => string;
  restoreTitle: string;
  restoreConfirm: string;
}

export type StorageFlowResult =
  { status: 'cancelled' } | { status: 'migrated'; rootPath: string | null };

const CANCELLED: StorageFlowResult = Object.freeze({ status: 'cancelled' });

/** The layout in force, its paths as the backend displays them. */
export async function loadStorageLocations(): Promise<StorageLayout> {
  const layout = await resolveStorageLayout();
  const [rootPath, databasePath, cardMediaPath, deckCoverPath] = await Promise.all([
    layout.rootPath === null ? null : resolveStoragePathForExternalAccess(layout.rootPath),
    resolveStoragePathForExternalAccess(layout.databasePath),
    resolveStoragePathForExternalAccess(layout.cardMediaPath),
    resolveStoragePathForExternalAccess(layout.deckCoverPath),
  ]);
  return { ...layout, rootPath, databasePath, cardMediaPath, deckCoverPath };
}

/** Opens the connection on the layout in force (schema steps included) and checks the file. */
export async function verifyDatabaseIntegrity(failureMessage: string): Promise<void> {
  const db = await reopenDatabase();
  const rows = await db.select<Array<{ integrity_check?: unknown }>>('PRAGMA integrity_check');
  if (String(rows[0]?.integrity_check ?? '').toLowerCase() !== 'ok') {
    throw new Error(failureMessage);
  }
}

export function notifyStorageChanged(): void {
  fireWindowEvent(STORAGE_CHANGED);
}

/** A backend failure is its German text; anything else carries a message of its own. */
function failureMessage(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

async function restoreStoredRoot(root: string | null): Promise<void> {
  try {
    await setCustomDataRoot(root);
  } catch (error) {
    console.error('[KORVAN Dedod] Previous storage location could not be stored again:', error);
  }
}

/**
 * Opens the connection on the location in force again. Released first: a check whose open had
 * failed leaves that failure cached, and a plain reopen would only repeat it.
 */
async function reopenPreviousDatabase(logText: string): Promise<void> {
  try {
    await releaseDatabase();
    await reopenDatabase();
  } catch (error) {
    console.error(logText, error);
  }
}

export async function changeStorageLocation(texts: StorageDialogTexts): Promise<StorageFlowResult> {
  const chosen = await open({
    directory: true,
    multiple: false,
    recursive: true,
    defaultPath: await join(await homeDir(), 'Documents'),
    title: texts.chooseTitle,
  });
  if (typeof chosen !== 'string') return CANCELLED;
  const targetRoot = await join(chosen, ROOT_FOLDER_NAME);
  const confirmed = await confirm(texts.changeConfirm(targetRoot), {
    title: texts.changeTitle,
    kind: 'warning',
  });
  if (!confirmed) return CANCELLED;

  return whileCollectionBusy('move', () => migrateTo(targetRoot, texts));
}

async function migrateTo(
  targetRoot: string,
  texts: StorageDialogTexts,
): Promise<StorageFlowResult> {
  const source = await resolveStorageLayout();
  const previousRoot = await getCustomDataRoot();
  try {
    // The backend copies the database file: no connection of the page may be open on it.
    await releaseDatabase();
    await migrateStorageFiles({
      sourceDatabase: source.databasePath,
      sourceMedia: source.cardMediaPath,
      sourceCovers: source.deckCoverPath,
      targetRoot,
    });
    await setCustomDataRoot(targetRoot);
    await verifyDatabaseIntegrity(texts.integrityFailed);
    notifyStorageChanged();
    return { status: 'migrated', rootPath: targetRoot };
  } catch (failure) {
    await restoreStoredRoot(previousRoot);
    await reopenPreviousDatabase('[KORVAN Dedod] Previous database could not be reopened:');
    throw new Error(failureMessage(failure), { cause: failure });
  }
}

export async function restoreDefaultStorageLocation(
  texts: StorageDialogTexts,
): Promise<StorageFlowResult> {
  const source = await resolveStorageLayout();
  if (source.mode === 'default') return { status: 'migrated', rootPath: null };
  const target = await getDefaultStorageLayout();
  const confirmed = await confirm(texts.restoreConfirm, {
    title: texts.restoreTitle,
    kind: 'warning',
  });
  if (!confirmed) return CANCELLED;
  return whileCollectionBusy('moveBack', () => restoreDefaultFrom(source, target, texts));
}

async function restoreDefaultFrom(
  source: StorageLayout,
  target: StorageLayout,
  texts: StorageDialogTexts,
): Promise<StorageFlowResult> {
  const previousRoot = await getCustomDataRoot();
  let copied = false;
  try {
    await releaseDatabase();
    await restoreStorageFiles({
      sourceDatabase: source.databasePath,
      sourceMedia: source.cardMediaPath,
      sourceCovers: source.deckCoverPath,
      targetDatabase: target.databasePath,
      targetMedia: target.cardMediaPath,
      targetCovers: target.deckCoverPath,
    });
    copied = true;
    await setCustomDataRoot(null);
    await verifyDatabaseIntegrity(texts.integrityFailed);
    notifyStorageChanged();
    return { status: 'migrated', rootPath: null };
  } catch (failure) {
    await restoreStoredRoot(previousRoot);
    if (copied) await rollBackDefaultDatabase(target.databasePath);
    await reopenPreviousDatabase('[KORVAN Dedod] Custom database could not be reopened:');
    throw new Error(failureMessage(failure), { cause: failure });
  }
}

/**
 * The integrity check had opened the connection on the default database: it is closed before
 * the backend replaces that file. When it cannot be closed the file stays as it is.
 */
async function rollBackDefaultDatabase(databasePath: string): Promise<void> {
  try {
    await releaseDatabase();
    await rollbackDefaultDatabase(databasePath);
  } catch (error) {
    console.error('[KORVAN Dedod] Default database could not be rolled back:', error);
  }
}

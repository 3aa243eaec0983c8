// The dialog's calls of the backup commands: preview, restore and export of a .korvan archive.
import { whileCollectionBusy } from '@/data/collectionBusy';
import { closeDatabase, getDatabase, reopenDatabase } from '@/data/database';
import { resolveStorageLayout } from '@/data/storageLayout';
import { invoke } from '@/platform/core';
import { open, save } from '@/platform/dialog';
import {
  exportCsv,
  exportDeckId,
  exportFileSlug,
  type CsvExportResult,
  type ExportRequest,
} from './csvExport';
import { lastPathSegment } from './fileNames';

/** What `preview_korvan_learn_backup` reports of an archive that passed every check. */
export interface BackupPreview {
  version: number;
  appVersion: string;
  exportedAt: string;
  scope: string;
  includesLearningProgress: boolean;
  deckCount: number;
  noteCount: number;
  cardCount: number;
  reviewCount: number;
  mediaCount: number;
  deckName: string | null;
}

export interface BackupRestoreResult {
  deckCount: number;
  noteCount: number;
  cardCount: number;
  reviewCount: number;
  mediaCount: number;
  /** Empty where no safety backup could be written and the collection was kept instead. */
  safetyBackupPath: string;
  /** The folder holding the damaged or incomplete collection as it was; only where one was kept. */
  keptCollectionPath?: string;
}

export interface BackupDocument {
  sourcePath: string;
  sourceName: string;
  preview: BackupPreview;
}

export interface ExportDeck {
  id: string;
  name: string;
}

const BACKUP_FILTER = { name: 'KORVAN Dedod Backup', extensions: ['korvan'] };

/** Nothing when the user cancels; a failing check rejects with the backend's German text. */
export async function previewBackup(title: string): Promise<BackupDocument | undefined> {
  const path = await open({ multiple: false, directory: false, title, filters: [BACKUP_FILTER] });
  if (typeof path !== 'string') return undefined;
  const preview = await invoke<BackupPreview>('preview_korvan_learn_backup', { sourcePath: path });
  return { sourcePath: path, sourceName: lastPathSegment(path), preview };
}

/**
 * Replaces the collection with the archive's content. The page's connection is closed while
 * the backend replaces the files, and the app-wide busy flag is held from before that close
 * to the end, so that no other screen reopens the old files and writes what the restore would
 * then overwrite. A failed restore reopens the connection before it fails.
 */
export function restoreBackup(document: BackupDocument): Promise<BackupRestoreResult> {
  return whileCollectionBusy('restore', async () => {
    const layout = await resolveStorageLayout();
    await closeDatabase();
    try {
      return await invoke<BackupRestoreResult>('restore_korvan_learn_backup', {
        sourcePath: document.sourcePath,
        databasePath: layout.databasePath,
        cardMediaPath: layout.cardMediaPath,
        deckCoverPath: layout.deckCoverPath,
        safetyExportedAt: new Date().toISOString(),
      });
    } catch (error) {
      try {
        await reopenDatabase();
      } catch (reopenError) {
        console.error('[KORVAN Dedod] Database reopen after failed restore failed:', reopenError);
      }
      throw error;
    }
  });
}

/** Today's date in UTC as YYYY-MM-DD. */
export function utcDate(at: Date): string {
  return at.toISOString().slice(0, 10);
}

/** The chosen path, or nothing when the user cancels the save dialog. */
export async function exportBackup(
  request: ExportRequest,
  title: string,
): Promise<string | undefined> {
  const date = utcDate(new Date());
  const path = await save({
    title,
    defaultPath: `korvan-learn-${exportFileSlug(request)}-${date}.korvan`,
    filters: [BACKUP_FILTER],
  });
  if (!path) return undefined;
  const layout = await resolveStorageLayout();
  await invoke('export_korvan_learn_backup', {
    databasePath: layout.databasePath,
    cardMediaPath: layout.cardMediaPath,
    deckCoverPath: layout.deckCoverPath,
    targetPath: path,
    deckId: exportDeckId(request) ?? null,
    exportedAt: new Date().toISOString(),
  });
  return path;
}

/** What an export wrote; a backup leaves no card out. */
export type ExportOutcome = CsvExportResult;

export async function runExport(
  request: ExportRequest,
  csvTitle: string,
  backupTitle: string,
): Promise<ExportOutcome | undefined> {
  if (request.format !== 'backup') return exportCsv(request, csvTitle);
  const path = await exportBackup(request, backupTitle);
  return path ? { path, skippedCards: 0 } : undefined;
}

export async function listExportDecks(): Promise<ExportDeck[]> {
  const db = await getDatabase();
  return db.select<ExportDeck[]>('SELECT id, name FROM decks ORDER BY name COLLATE NOCASE ASC');
}

// The dialog's backup calls against the real backend: export, preview and restore.
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBasicCard } from '@/cards/noteCalls';
import { isCollectionBusy } from '@/data/collectionBusy';
import { getDatabase } from '@/data/database';
import type { KorvanShell } from '@/platform/core';
import { open, save } from '@/platform/dialog';
import { makeRoot } from '@/test/databaseFiles';
import {
  exportBackup,
  listExportDecks,
  previewBackup,
  restoreBackup,
  runExport,
  type BackupDocument,
} from './backupCalls';

vi.mock('@/platform/dialog', () => ({ open: vi.fn(), save: vi.fn() }));

async function run(query: string, values: unknown[] = []): Promise<void> {
  await (await getDatabase()).execute(query, values);
}

async function fronts(): Promise<string[]> {
  const rows = await (
    await getDatabase()
  ).select<Array<{ front: string }>>('SELECT front FROM cards ORDER BY front');
  return rows.map((row) => row.front);
}

/** Records every call the page makes, with the app-wide busy flag at that moment. */
function recordCalls(): Array<{ cmd: string; busy: boolean }> {
  const shell = window.korvanShell;
  const calls: Array<{ cmd: string; busy: boolean }> = [];
  const recording: KorvanShell = {
    ...shell,
    invoke: (cmd, args) => {
      calls.push({ cmd, busy: isCollectionBusy() });
      return shell.invoke(cmd, args);
    },
  };
  Object.defineProperty(window, 'korvanShell', { value: recording, configurable: true });
  return calls;
}

let realShell: KorvanShell;

beforeEach(async () => {
  realShell = window.korvanShell;
  await run('DELETE FROM decks');
  await run('DELETE FROM subject_areas');
  await run(
    `INSERT INTO decks (id, name, created_at) VALUES ('d1', 'beta', 't'), ('d2', 'Alpha', 't')`,
  );
  await createBasicCard('d1', 'original one', 'x');
  await createBasicCard('d2', 'original two', 'y');
});

afterEach(() => {
  Object.defineProperty(window, 'korvanShell', { value: realShell, configurable: true });
  vi.clearAllMocks();
  vi.useRealTimers();
});

it('lists the decks for the export by name, case-insensitively', { timeout: 30_000 }, async () => {
  expect(await listExportDecks()).toEqual([
    { id: 'd2', name: 'Alpha' },
    { id: 'd1', name: 'beta' },
  ]);
});

describe('exportBackup', { timeout: 30_000 }, () => {
  it('proposes a dated name and writes the archive the user chose', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date('2026-03-03T23:30:00Z') });
    const target = join(makeRoot('backups'), 'chosen.korvan');
    vi.mocked(save).mockResolvedValue(target);
    expect(await runExport({ format: 'backup', scope: { kind: 'all' } }, 'CSV', 'Backup')).toEqual({
      path: target,
      skippedCards: 0,
    });
    expect(save).toHaveBeenCalledWith({
      title: 'Backup',
      defaultPath: 'korvan-learn-all-decks-2026-03-03.korvan',
      filters: [{ name: 'KORVAN Dedod Backup', extensions: ['korvan'] }],
    });
    expect(existsSync(target)).toBe(true);
  });

  it('names a deck backup after the deck and writes nothing when cancelled', async () => {
    vi.mocked(save).mockResolvedValue(null);
    const request = {
      format: 'backup',
      scope: { kind: 'deck', deckId: 'd2', deckName: 'Alpha / 1' },
    } as const;
    expect(await exportBackup(request, 'Backup')).toBeUndefined();
    expect(vi.mocked(save).mock.calls[0][0]?.defaultPath).toMatch(
      /^korvan-learn-Alpha-1-\d{4}-\d\d-\d\d\.korvan$/,
    );
  });
});

describe('restoreBackup', { timeout: 30_000 }, () => {
  it('holds the busy flag from before the connection closes, and reopens it when the restore fails', async () => {
    const notABackup = join(makeRoot('backups'), 'not-a-backup.korvan');
    writeFileSync(notABackup, 'plain text');
    const calls = recordCalls();
    const document: BackupDocument = {
      sourcePath: notABackup,
      sourceName: 'not-a-backup.korvan',
      preview: {
        version: 2,
        appVersion: '0.1.3',
        exportedAt: 't',
        scope: 'all',
        includesLearningProgress: true,
        deckCount: 0,
        noteCount: 0,
        cardCount: 0,
        reviewCount: 0,
        mediaCount: 0,
        deckName: null,
      },
    };
    await expect(restoreBackup(document)).rejects.toBeTruthy();
    expect(isCollectionBusy()).toBe(false);
    const closing = calls.findIndex((call) => call.cmd === 'plugin:sql|close');
    const restoring = calls.findIndex((call) => call.cmd === 'restore_korvan_learn_backup');
    expect(closing).toBeGreaterThanOrEqual(0);
    expect(restoring).toBeGreaterThan(closing);
    expect(calls.slice(0, restoring + 1).every((call) => call.busy)).toBe(true);
    // The connection is open again, on the data as it was.
    expect(await fronts()).toEqual(['original one', 'original two']);
  });

  it('previews a backup and restores it over a changed collection', async () => {
    const archive = join(makeRoot('backups'), 'full.korvan');
    vi.mocked(save).mockResolvedValue(archive);
    await exportBackup({ format: 'backup', scope: { kind: 'all' } }, 'Backup');

    await run(`DELETE FROM decks WHERE id = 'd2'`);
    await createBasicCard('d1', 'added later', 'z');

    vi.mocked(open).mockResolvedValue(archive);
    const document = await previewBackup('Choose');
    expect(document).toMatchObject({
      sourcePath: archive,
      sourceName: 'full.korvan',
      preview: { scope: 'all', deckCount: 2, cardCount: 2, deckName: null },
    });
    const result = await restoreBackup(document as BackupDocument);
    expect(result).toMatchObject({ deckCount: 2, cardCount: 2 });
    expect(existsSync(result.safetyBackupPath)).toBe(true);
    expect(await fronts()).toEqual(['original one', 'original two']);
  });

  it('refuses to preview a file that is not a backup', async () => {
    const path = join(makeRoot('backups'), 'bad.korvan');
    writeFileSync(path, 'nope');
    vi.mocked(open).mockResolvedValue(path);
    await expect(previewBackup('Choose')).rejects.toEqual(expect.any(String));
  });
});

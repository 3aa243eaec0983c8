import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { createBasicCard } from '@/cards/noteCalls';
import { getDatabase, releaseDatabase } from '@/data/database';
import { resolveStorageLayout, setCustomDataRoot } from '@/data/storageLayout';
import { STORAGE_CHANGED } from '@/data/windowEvents';
import { confirm, open } from '@/platform/dialog';
import { invoke, type KorvanShell } from '@/platform/core';
import { makeRoot } from '@/test/databaseFiles';
import { testFolders } from '@/test/testing';
import {
  changeStorageLocation,
  loadStorageLocations,
  restoreDefaultStorageLocation,
  type StorageDialogTexts,
} from './storageFlows';

// The native dialogs have no place in the windowless test host: the user's answers come from
// here, everything behind them is real.
vi.mock('@/platform/dialog', () => ({ open: vi.fn(), confirm: vi.fn() }));

const TEXTS: StorageDialogTexts = {
  integrityFailed: 'integrity failed',
  chooseTitle: 'choose',
  changeTitle: 'change',
  changeConfirm: (path) => `copy to ${path}`,
  restoreTitle: 'restore',
  restoreConfirm: 'restore?',
};

const ROOT_NAME = 'KORVAN Dedod';

/** The user picks `folder` and confirms. */
function choose(folder: string | null, confirmed = true): void {
  vi.mocked(open).mockResolvedValue(folder);
  vi.mocked(confirm).mockResolvedValue(confirmed);
}

/** Every bridge call from now on, by name, in order. */
function recordCalls(): string[] {
  const calls: string[] = [];
  const shell = window.korvanShell;
  const recording: KorvanShell = {
    ...shell,
    invoke: (cmd, args) => {
      calls.push(cmd);
      return shell.invoke(cmd, args);
    },
  };
  Object.defineProperty(window, 'korvanShell', { value: recording, configurable: true });
  afterEach(() => {
    Object.defineProperty(window, 'korvanShell', { value: shell, configurable: true });
  });
  return calls;
}

/** The calls made between the last close of every database and the command `name`. */
function callsBefore(calls: string[], name: string): string[] {
  const index = calls.indexOf(name);
  expect(index).toBeGreaterThan(-1);
  const close = calls.lastIndexOf('plugin:sql|close', index);
  expect(close).toBeGreaterThan(-1);
  return calls.slice(close + 1, index);
}

async function deckNames(): Promise<string[]> {
  const db = await getDatabase();
  const rows = await db.select<Array<{ name: string }>>('SELECT name FROM decks ORDER BY name');
  return rows.map((row) => row.name);
}

async function addDeck(name: string): Promise<void> {
  const db = await getDatabase();
  await db.execute('INSERT INTO decks (id, name, created_at) VALUES (?, ?, ?)', [
    crypto.randomUUID(),
    name,
    '2026-01-01T00:00:00.000Z',
  ]);
}

/**
 * Leaves the database of the layout in force failing PRAGMA integrity_check while every
 * statement still runs: a row that breaks its table's CHECK constraint, written while the
 * constraints were switched off (the page cannot edit the schema itself).
 */
async function spoilIntegrity(): Promise<void> {
  const db = await getDatabase();
  await db.execute("CREATE TABLE spoiled (a TEXT CHECK (a <> 'bad'), b TEXT)");
  await db.execute('PRAGMA ignore_check_constraints = ON');
  await db.execute("INSERT INTO spoiled VALUES ('bad', 'y'), ('z', 'w')");
  await db.execute('PRAGMA ignore_check_constraints = OFF');
  await releaseDatabase();
}

const storedRoot = () => {
  const file = join(testFolders().data, 'storage-bootstrap.json');
  return existsSync(file) ? (JSON.parse(readFileSync(file, 'utf8')).dataRoot ?? null) : null;
};

let changed = 0;
const heard = () => {
  changed += 1;
};

beforeEach(() => {
  changed = 0;
  window.addEventListener(STORAGE_CHANGED, heard);
});

afterEach(async () => {
  window.removeEventListener(STORAGE_CHANGED, heard);
  vi.clearAllMocks();
  await setCustomDataRoot(null);
  await releaseDatabase();
  // The spoiled table goes with its index; the next test starts from a sound database.
  const db = await getDatabase();
  await db.execute('DROP TABLE IF EXISTS spoiled');
  await db.execute('DELETE FROM decks');
  await releaseDatabase();
});

describe('moving the storage location', () => {
  it('copies everything into the chosen folder, switches to it and announces it', async () => {
    await addDeck('moved deck');
    writeFileSync(join(testFolders().localData, 'media', 'a.png'), 'image');
    // A folder name that a URL or a shell would read differently.
    const chosen = makeRoot('Wahl ?#%20 ä 漢');
    choose(chosen);
    const calls = recordCalls();

    const result = await changeStorageLocation(TEXTS);

    const root = join(chosen, ROOT_NAME);
    expect(result).toEqual({ status: 'migrated', rootPath: root });
    expect(vi.mocked(confirm)).toHaveBeenCalledWith(`copy to ${root}`, {
      title: 'change',
      kind: 'warning',
    });
    // Guards: the backend copying a file the page still holds open.
    expect(callsBefore(calls, 'migrate_storage_files')).toEqual([]);
    expect(storedRoot()).toBe(root);
    expect((await resolveStorageLayout()).mode).toBe('custom');
    expect(await deckNames()).toEqual(['moved deck']);
    expect(readFileSync(join(root, 'media', 'a.png'), 'utf8')).toBe('image');
    expect(changed).toBe(1);
    const locations = await loadStorageLocations();
    expect(locations).toMatchObject({ mode: 'custom', rootPath: root });
    expect(locations.databasePath).toBe(join(root, 'korvan-learn.db'));
  });

  it.each([
    { what: 'no folder chosen', folder: null, confirmed: true },
    { what: 'the confirmation refused', folder: 'any', confirmed: false },
  ])('changes nothing with $what', async ({ folder, confirmed }) => {
    choose(folder === null ? null : makeRoot('unused'), confirmed);
    expect(await changeStorageLocation(TEXTS)).toEqual({ status: 'cancelled' });
    expect(storedRoot()).toBeNull();
    expect(changed).toBe(0);
  });

  it('fails with the backend text when the folder already holds a KORVAN Dedod folder', async () => {
    await addDeck('stays');
    const chosen = makeRoot('taken');
    mkdirSync(join(chosen, ROOT_NAME));
    choose(chosen);
    await expect(changeStorageLocation(TEXTS)).rejects.toThrow(
      `Der Zielordner existiert bereits: ${join(chosen, ROOT_NAME)}`,
    );
    // Guards: a failed move leaving the page without a connection or on the new root.
    expect(storedRoot()).toBeNull();
    expect(await deckNames()).toEqual(['stays']);
    expect(changed).toBe(0);
  });

  it('goes back to the previous location when the copy fails its integrity check', async () => {
    await spoilIntegrity();
    const chosen = makeRoot('spoiled-target');
    choose(chosen);
    await expect(changeStorageLocation(TEXTS)).rejects.toThrow('integrity failed');
    expect(storedRoot()).toBeNull();
    expect((await resolveStorageLayout()).mode).toBe('default');
    await expect(deckNames()).resolves.toBeDefined();
    expect(changed).toBe(0);
  });
});

// Guards against: the cards saved while a move copies the collection going into the old
// database, which the move leaves behind (4 of 5 saves were lost so).
describe('saves while the collection is moved', () => {
  it('are each in the moved collection, or refused with a message', async () => {
    await addDeck('Zellen');
    const [{ id: deckId }] = await (
      await getDatabase()
    ).select<Array<{ id: string }>>('SELECT id FROM decks');
    // Images, so that the copy takes a while.
    const images = Array.from({ length: 40 }, (_, i) =>
      join(testFolders().localData, 'media', `big-${i}.png`),
    );
    images.forEach((file, i) => writeFileSync(file, Buffer.alloc(1 << 20, i)));
    onTestFinished(() => images.forEach((file) => rmSync(file, { force: true })));
    const oldDatabase = (await resolveStorageLayout()).databasePath;
    choose(makeRoot('saves'));

    const accepted: string[] = [];
    const refused: string[] = [];
    const save = async (send: () => Promise<{ front: string }>) => {
      try {
        accepted.push((await send()).front);
      } catch (error) {
        refused.push(String(error));
      }
    };
    // Saves sent straight to the backend as the move starts, as a save already on its way is.
    const direct = Array.from({ length: 8 }, (_, i) =>
      save(() =>
        invoke<{ front: string }>('create_single_card_note', {
          databasePath: oldDatabase,
          cardId: crypto.randomUUID(),
          noteId: crypto.randomUUID(),
          deckId,
          cardType: 'basic',
          templateKey: 'basic',
          contentJson: '{}',
          front: `direkt ${i}`,
          back: 'B',
          createdAt: new Date().toISOString(),
        }),
      ),
    );
    let moved = false;
    const moving = changeStorageLocation(TEXTS).finally(() => (moved = true));
    // Saves as the card editor makes them, one after the other, until after the move.
    let count = 0;
    while (!moved || count < 2) {
      await save(() => createBasicCard(deckId, `Editor ${count}`, 'B'));
      count += 1;
    }
    await Promise.all(direct);
    expect(await moving).toMatchObject({ status: 'migrated' });

    const db = await getDatabase();
    const fronts = (await db.select<Array<{ front: string }>>('SELECT front FROM cards')).map(
      (row) => row.front,
    );
    expect(fronts.sort()).toEqual([...accepted].sort());
    for (const text of refused) {
      expect(text).toBe(
        'Der Lernbestand wird gerade verschoben oder wiederhergestellt. Die Änderung wurde nicht gespeichert; bitte nach Abschluss erneut versuchen.',
      );
    }
    // The editor's saves wait for the move rather than fail.
    expect(accepted.filter((front) => front.startsWith('Editor'))).toHaveLength(count);
  });
});

describe('returning to the default location', () => {
  /** Moves to a new custom root holding the decks named; answers it. */
  async function moveToCustom(name: string, decks: string[]): Promise<string> {
    const chosen = makeRoot(name);
    choose(chosen);
    await changeStorageLocation(TEXTS);
    for (const deck of decks) await addDeck(deck);
    changed = 0;
    return join(chosen, ROOT_NAME);
  }

  it('answers at once when the default location is in force', async () => {
    expect(await restoreDefaultStorageLocation(TEXTS)).toEqual({
      status: 'migrated',
      rootPath: null,
    });
    expect(vi.mocked(confirm)).not.toHaveBeenCalled();
  });

  it('copies the custom location back, forgets the root and announces it', async () => {
    const root = await moveToCustom('custom-ok', ['made in custom']);
    writeFileSync(join(root, 'media', 'custom.png'), 'custom image');
    const calls = recordCalls();

    expect(await restoreDefaultStorageLocation(TEXTS)).toEqual({
      status: 'migrated',
      rootPath: null,
    });
    expect(callsBefore(calls, 'restore_storage_files')).toEqual([]);
    expect(storedRoot()).toBeNull();
    expect((await resolveStorageLayout()).mode).toBe('default');
    expect(await deckNames()).toContain('made in custom');
    expect(readFileSync(join(testFolders().localData, 'media', 'custom.png'), 'utf8')).toBe(
      'custom image',
    );
    expect(changed).toBe(1);
  });

  it('keeps the custom location when cancelled', async () => {
    const root = await moveToCustom('custom-cancel', []);
    vi.mocked(confirm).mockResolvedValue(false);
    expect(await restoreDefaultStorageLocation(TEXTS)).toEqual({ status: 'cancelled' });
    expect(storedRoot()).toBe(root);
  });

  it('rolls the default database back, with the connection closed, when the check fails', async () => {
    await addDeck('default before');
    const root = await moveToCustom('custom-spoiled', []);
    await spoilIntegrity();
    const calls = recordCalls();

    await expect(restoreDefaultStorageLocation(TEXTS)).rejects.toThrow('integrity failed');

    // Guards: the rollback replacing the default database under the open connection of the
    // integrity check.
    const rollback = calls.indexOf('rollback_default_database');
    const check = calls.lastIndexOf('plugin:sql|select', rollback);
    expect(check).toBeGreaterThan(calls.indexOf('restore_storage_files'));
    expect(calls.slice(check, rollback)).toContain('plugin:sql|close');
    expect(callsBefore(calls, 'rollback_default_database')).toEqual([]);
    // The custom location is in force again, the default database as it was before.
    expect(storedRoot()).toBe(root);
    expect((await resolveStorageLayout()).mode).toBe('custom');
    expect(changed).toBe(0);
    await setCustomDataRoot(null);
    await releaseDatabase();
    expect(await deckNames()).toContain('default before');
  });
});

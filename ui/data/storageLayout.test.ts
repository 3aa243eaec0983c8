import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { testFolders } from '@/test/testing';
import { closeDatabase, reopenDatabase } from './database';
import {
  getDatabasePath,
  getDatabaseUrl,
  openBootstrapStore,
  resolveMediaPath,
  resolveStorageLayout,
  setCustomDataRoot,
} from './storageLayout';
import { makeRoot, writeDatabase } from '@/test/databaseFiles';

const FALLBACK_WARNING =
  '[KORVAN Dedod] Saved storage location no longer exists. Default storage will be used.';

const storedKeys = () =>
  JSON.parse(readFileSync(join(testFolders().data, 'storage-bootstrap.json'), 'utf8'));

afterEach(async () => {
  vi.restoreAllMocks();
  await closeDatabase().catch(() => undefined);
  await setCustomDataRoot(null);
});

describe('storage layout', () => {
  it('uses the default folders and creates the image folders when nothing is stored', async () => {
    const { config, localData } = testFolders();
    // Guards: image folders expected to exist before the first image is stored.
    expect(await resolveStorageLayout()).toEqual({
      mode: 'default',
      rootPath: null,
      databasePath: join(config, 'korvan-learn.db'),
      cardMediaPath: join(localData, 'media'),
      deckCoverPath: join(localData, 'deck-covers'),
    });
    expect(existsSync(join(localData, 'media'))).toBe(true);
    expect(existsSync(join(localData, 'deck-covers'))).toBe(true);
    expect(await getDatabaseUrl()).toBe('sqlite:korvan-learn.db');
    expect(await getDatabasePath()).toBe(join(config, 'korvan-learn.db'));
    expect(await resolveMediaPath('media/a.png')).toEqual({ path: 'media/a.png', custom: false });
  });

  it.each([
    { what: 'only spaces', value: '   ' },
    { what: 'empty', value: '' },
    { what: 'not a text', value: 42 },
  ])('treats a dataRoot that is $what as absent', async ({ value }) => {
    const store = await openBootstrapStore();
    await store.set('dataRoot', value);
    const warn = vi.spyOn(console, 'warn');
    // Guards: a blank root joined into "/korvan-learn.db" and then dropped with a warning.
    expect((await resolveStorageLayout()).mode).toBe('default');
    expect(warn).not.toHaveBeenCalled();
  });

  it('falls back once, with the warning, when the root has no database, and forgets the root', async () => {
    await setCustomDataRoot(makeRoot('empty-root'));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);

    expect((await resolveStorageLayout()).mode).toBe('default');
    expect(warn.mock.calls).toEqual([[FALLBACK_WARNING]]);
    // Guards: the key deleted in memory only, so the next start warns again.
    expect(storedKeys()).toEqual({});
    expect((await resolveStorageLayout()).mode).toBe('default');
    expect(warn).toHaveBeenCalledTimes(1);
  });

  it('falls back when the root cannot even be checked, saying so first', async () => {
    const root = join(testFolders().home, 'not-allowed');
    await setCustomDataRoot(root);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    // Guards: a failing check that breaks every start instead of falling back.
    expect((await resolveStorageLayout()).mode).toBe('default');
    expect(warn.mock.calls.map((call) => call.slice(0, 2))).toEqual([
      ['[KORVAN Dedod] Custom storage location is not reachable:', root],
      [FALLBACK_WARNING],
    ]);
    expect(storedKeys()).toEqual({});
  });

  it('opens the very file the backend gets, also when the root has a backslash in its name', async () => {
    const root = makeRoot('Daten\\KORVAN Dedod');
    const file = await writeDatabase(root, ['CREATE TABLE marker (x)']);
    await setCustomDataRoot(root);

    expect(await resolveStorageLayout()).toEqual({
      mode: 'custom',
      rootPath: root,
      databasePath: file,
      cardMediaPath: join(root, 'media'),
      deckCoverPath: join(root, 'deck-covers'),
    });
    // Guards: backslashes rewritten to "/", so the page opens Daten/KORVAN Dedod/… instead.
    expect(await getDatabaseUrl()).toBe(`sqlite:${file}`);
    expect(await getDatabasePath()).toBe(file);
    const db = await reopenDatabase();
    expect(await db.select("SELECT name FROM sqlite_master WHERE name = 'marker'")).toEqual([
      { name: 'marker' },
    ]);
    expect(await resolveMediaPath('media/a.png')).toEqual({
      path: join(root, 'media', 'a.png'),
      custom: true,
    });
  });
});

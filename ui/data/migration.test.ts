import { afterEach, describe, expect, it, vi } from 'vitest';
import { invoke } from '@/platform/core';
import { Database } from '@/platform/sql';
import { closeDatabase, getDatabase, readBehindOpen, reopenDatabase } from './database';
import { setCustomDataRoot } from './storageLayout';
import { columnNames, makeRoot, writeDatabase } from '@/test/databaseFiles';

// The first file format: decks and cards only, cards without FSRS columns and without notes.
const OLD_SCHEMA = [
  "CREATE TABLE decks (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL)",
  'CREATE TABLE cards (id TEXT PRIMARY KEY NOT NULL, deck_id TEXT NOT NULL, front TEXT NOT NULL, back TEXT NOT NULL, created_at TEXT NOT NULL, FOREIGN KEY (deck_id) REFERENCES decks(id) ON DELETE CASCADE)',
  "INSERT INTO decks (id, name, created_at) VALUES ('d1', 'Alt', '2023-05-01T08:00:00.000Z')",
  "INSERT INTO cards VALUES ('c1', 'd1', 'Frage \"eins\"', 'Antwort; eins', '2023-05-01T09:00:00.000Z')",
  "INSERT INTO cards VALUES ('c2', 'd1', 'Frage zwei', 'Antwort zwei', '2023-05-02T09:00:00.000Z')",
];

/** Points the layout at `root` and opens its database afresh. */
async function openRoot(root: string): Promise<Database> {
  await setCustomDataRoot(root);
  return reopenDatabase();
}

afterEach(async () => {
  vi.restoreAllMocks();
  await closeDatabase().catch(() => undefined);
  await setCustomDataRoot(null);
});

describe('opening files of older versions', () => {
  it('gives an old file the new columns and every card a basic legacy note', async () => {
    const root = makeRoot('old');
    await writeDatabase(root, OLD_SCHEMA);
    const db = await openRoot(root);

    // Guards: added columns missing or in another order on a migrated file.
    expect(await columnNames(db, 'cards')).toEqual([
      'id',
      'deck_id',
      'front',
      'back',
      'created_at',
      'fsrs_state',
      'next_review_at',
      'last_review_at',
      'note_id',
      'template_key',
    ]);
    // Guards: a table the open itself creates (the settings) missing the columns added to it
    // afterwards, or getting them twice.
    expect(await columnNames(db, 'app_settings')).toEqual([
      'id',
      'daily_goal',
      'request_retention',
      'language',
      'theme',
      'onboarding_completed',
    ]);
    // Guards: notes with another id, type, deck, time or content shape.
    expect(await db.select('SELECT id, note_id, template_key FROM cards ORDER BY id')).toEqual([
      { id: 'c1', note_id: 'legacy:c1', template_key: 'basic' },
      { id: 'c2', note_id: 'legacy:c2', template_key: 'basic' },
    ]);
    expect(await db.select("SELECT * FROM card_notes WHERE id = 'legacy:c1'")).toEqual([
      {
        id: 'legacy:c1',
        deck_id: 'd1',
        type: 'basic',
        content_json: '{"front":"Frage \\"eins\\"","back":"Antwort; eins"}',
        created_at: '2023-05-01T09:00:00.000Z',
        updated_at: '2023-05-01T09:00:00.000Z',
      },
    ]);
  });

  it('migrates a card whose note id is only spaces, keeping a legacy note that exists', async () => {
    const root = makeRoot('spaces');
    await writeDatabase(root, [
      ...OLD_SCHEMA,
      'ALTER TABLE cards ADD COLUMN note_id TEXT',
      "UPDATE cards SET note_id = '   ' WHERE id = 'c1'",
      // Also blank: an empty text and a blob of spaces. Not blank: a tab, a spaced name.
      "INSERT INTO cards VALUES ('c3', 'd1', 'f', 'b', 'x', ''), ('c4', 'd1', 'f', 'b', 'x', x'2020')",
      "INSERT INTO cards VALUES ('c5', 'd1', 'f', 'b', 'x', char(9)), ('c6', 'd1', 'f', 'b', 'x', ' n')",
      'CREATE TABLE card_notes (id TEXT PRIMARY KEY NOT NULL, deck_id TEXT NOT NULL, type TEXT NOT NULL, content_json TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)',
      `INSERT INTO card_notes VALUES ('legacy:c1', 'd1', 'basic', '{"front":"edited","back":"x"}', 'x', 'x')`,
    ]);
    const db = await openRoot(root);
    // Guards: a blank note id taken for a real one (also when the note-id index finds the
    // blank ones); an existing note overwritten.
    expect(await db.select('SELECT id, note_id FROM cards ORDER BY id')).toEqual([
      { id: 'c1', note_id: 'legacy:c1' },
      { id: 'c2', note_id: 'legacy:c2' },
      { id: 'c3', note_id: 'legacy:c3' },
      { id: 'c4', note_id: 'legacy:c4' },
      { id: 'c5', note_id: '\t' },
      { id: 'c6', note_id: ' n' },
    ]);
    expect(await db.select("SELECT content_json FROM card_notes WHERE id = 'legacy:c1'")).toEqual([
      { content_json: '{"front":"edited","back":"x"}' },
    ]);
  });

  it('opens a file with a card whose deck is gone, migrating the others and warning once', async () => {
    const root = makeRoot('orphan');
    await writeDatabase(root, [
      ...OLD_SCHEMA,
      "INSERT INTO cards VALUES ('lost', 'deleted-deck', 'f', 'b', '2023-05-03T09:00:00.000Z')",
    ]);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    // Guards: "FOREIGN KEY constraint failed" from the orphan's note making every start fail.
    const db = await openRoot(root);

    expect(await db.select('SELECT id, note_id FROM cards ORDER BY id')).toEqual([
      { id: 'c1', note_id: 'legacy:c1' },
      { id: 'c2', note_id: 'legacy:c2' },
      { id: 'lost', note_id: null },
    ]);
    expect(await db.select('SELECT COUNT(*) AS n FROM card_notes')).toEqual([{ n: 2 }]);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0]).toEqual([expect.stringContaining('[KORVAN Dedod]'), 1]);
  });

  it('lets go of a file whose schema step failed, and keeps failing until reopened', async () => {
    const root = makeRoot('broken');
    // An old settings table without the goal column: the settings-row insert fails.
    const file = await writeDatabase(root, ['CREATE TABLE app_settings (id INTEGER PRIMARY KEY)']);
    await setCustomDataRoot(root);
    await closeDatabase();

    const failed = getDatabase();
    // Sent behind the steps, a read that succeeds by itself; the failed step is its answer.
    const behind = readBehindOpen((db) => db.select('SELECT 1 AS one'));
    await expect(failed).rejects.toContain('daily_goal');
    await expect(behind).rejects.toContain('daily_goal');
    // Guards: the plugin still holding the file after the failed step (fault of the open).
    expect(await invoke('plugin:sql|close', { db: `sqlite:${file}` })).toBe(false);
    // Guards: a second attempt behind the caller's back; the failure stays cached.
    expect(getDatabase()).toBe(failed);

    // Guards: closeDatabase skipping the plugin's close after a failed open.
    // (The default database: the page may open no file but the storage locations' own.)
    const other = await Database.load('sqlite:korvan-learn.db');
    await expect(closeDatabase()).rejects.toContain('daily_goal');
    expect(await other.close()).toBe(false);

    await setCustomDataRoot(null);
    const db = await getDatabase();
    expect(await db.select('SELECT daily_goal FROM app_settings')).toEqual([{ daily_goal: 50 }]);
  });
});

import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { testFolders } from '@/test/testing';
import { getDatabase, reopenDatabase } from './database';
import { columnNames, schemaObjects } from '@/test/databaseFiles';

const TABLE_COLUMNS = {
  decks: [
    'id',
    'name',
    'description',
    'created_at',
    'cover_path',
    'cover_mime_type',
    'cover_original_name',
    'subject_area_id',
    'sort_order',
  ],
  subject_areas: ['id', 'name', 'sort_order', 'created_at'],
  cards: [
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
  ],
  card_notes: ['id', 'deck_id', 'type', 'content_json', 'created_at', 'updated_at'],
  note_media: [
    'id',
    'note_id',
    'role',
    'relative_path',
    'mime_type',
    'original_name',
    'sort_order',
  ],
  card_media: [
    'id',
    'card_id',
    'side',
    'relative_path',
    'mime_type',
    'original_name',
    'sort_order',
  ],
  reviews: [
    'id',
    'card_id',
    'rating',
    'reviewed_at',
    'scheduled_at',
    'state_before',
    'state_after',
    'log_json',
  ],
  card_review_summary: [
    'card_id',
    'review_count',
    'successful_count',
    'again_count',
    'hard_count',
    'good_count',
    'easy_count',
    'latest_reviewed_at',
    'latest_review_id',
    'latest_rating',
  ],
  review_quarter_hours: [
    'quarter_hour',
    'review_count',
    'successful_count',
    'again_count',
    'hard_count',
    'good_count',
    'easy_count',
  ],
  deck_review_summary: ['deck_id', 'review_count', 'successful_count'],
  app_settings: [
    'id',
    'daily_goal',
    'request_retention',
    'language',
    'theme',
    'onboarding_completed',
  ],
};

const INDEXES = [
  ['idx_card_media_card', 'card_media'],
  ['idx_card_notes_deck', 'card_notes'],
  ['idx_cards_deck_class', 'cards'],
  ['idx_cards_deck_due', 'cards'],
  ['idx_cards_deck_id', 'cards'],
  ['idx_cards_deck_statistics', 'cards'],
  ['idx_cards_due_order', 'cards'],
  ['idx_cards_next_review', 'cards'],
  ['idx_cards_note', 'cards'],
  ['idx_cards_statistics', 'cards'],
  ['idx_decks_subject_area', 'decks'],
  ['idx_note_media_note', 'note_media'],
  ['idx_reviews_card_id', 'reviews'],
  ['idx_reviews_card_latest', 'reviews'],
  ['idx_reviews_rating', 'reviews'],
  ['idx_reviews_reviewed_at', 'reviews'],
  ['idx_subject_areas_name_nocase', 'subject_areas'],
];

const TRIGGERS = [
  ['trg_card_notes_delete_cards', 'card_notes'],
  ['trg_cards_deck_summary_delete', 'cards'],
  ['trg_cards_deck_summary_move', 'cards'],
  ['trg_cards_note_exists_insert', 'cards'],
  ['trg_cards_note_exists_update', 'cards'],
  ['trg_decks_deck_summary_delete', 'decks'],
  ['trg_reviews_deck_summary_insert', 'reviews'],
  ['trg_reviews_quarter_hours_delete', 'reviews'],
  ['trg_reviews_quarter_hours_insert', 'reviews'],
  ['trg_reviews_quarter_hours_update', 'reviews'],
  ['trg_reviews_summary_insert', 'reviews'],
];

describe('the page database', () => {
  it('builds a new file with exactly the tables, columns in order, indexes, triggers and settings row', async () => {
    // Guards: concurrent first calls opening twice (and running the schema steps twice).
    const first = getDatabase();
    expect(getDatabase()).toBe(first);
    const db = await first;
    expect(existsSync(join(testFolders().config, 'korvan-learn.db'))).toBe(true);

    const objects = await schemaObjects(db);
    // Guards: a table, index or trigger missing, misnamed or extra (learning_hub_preferences
    // belongs to the learning hub).
    expect(objects.filter((o) => o.type === 'table').map((o) => o.name)).toEqual(
      Object.keys(TABLE_COLUMNS).sort(),
    );
    expect(objects.filter((o) => o.type === 'index').map((o) => [o.name, o.tbl_name])).toEqual(
      INDEXES,
    );
    expect(objects.filter((o) => o.type === 'trigger').map((o) => [o.name, o.tbl_name])).toEqual(
      TRIGGERS,
    );
    // Guards: columns added in the wrong order or under another name.
    for (const [table, columns] of Object.entries(TABLE_COLUMNS)) {
      expect(await columnNames(db, table), table).toEqual(columns);
    }
    expect(await db.select('SELECT * FROM app_settings')).toEqual([
      {
        id: 1,
        daily_goal: 50,
        request_retention: 0.9,
        language: 'de',
        theme: 'dark',
        onboarding_completed: 0,
      },
    ]);
    // Guards: the unique area index compared with case.
    await db.execute("INSERT INTO subject_areas (id, name, created_at) VALUES ('a', 'Bio', 'x')");
    await expect(
      db.execute("INSERT INTO subject_areas (id, name, created_at) VALUES ('b', 'BIO', 'x')"),
    ).rejects.toContain('UNIQUE constraint failed');
  });

  it('writes the note types into the CHECK on card_notes as earlier files hold it', async () => {
    const db = await getDatabase();
    // Guards: a new file whose CHECK differs from the one files made before hold (the list
    // filled in by the steps in another order, quoting or spacing).
    expect(await db.select("SELECT sql FROM sqlite_master WHERE name = 'card_notes'")).toEqual([
      {
        sql:
          'CREATE TABLE card_notes (id TEXT PRIMARY KEY NOT NULL, deck_id TEXT NOT NULL, ' +
          "type TEXT NOT NULL CHECK (type IN ('basic', 'typed-recall', 'cloze', " +
          "'image-occlusion', 'reverse', 'multiple-choice')), content_json TEXT NOT NULL, " +
          'created_at TEXT NOT NULL, updated_at TEXT NOT NULL, ' +
          'FOREIGN KEY (deck_id) REFERENCES decks(id) ON DELETE CASCADE)',
      },
    ]);
  });

  it('guards note ids by trigger and deletes the cards of a deleted note', async () => {
    const db = await getDatabase();
    await db.execute(
      "INSERT INTO decks (id, name, created_at) VALUES ('d1', 'Deck', '2024-01-01T00:00:00.000Z')",
    );
    // Guards: a card pointing at a note that does not exist.
    await expect(
      db.execute(
        "INSERT INTO cards (id, deck_id, front, back, created_at, note_id) VALUES ('c0', 'd1', 'f', 'b', 'x', 'nope')",
      ),
    ).rejects.toContain('Invalid cards.note_id');
    await db.execute(
      "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES ('c1', 'd1', 'f', 'b', 'x')",
    );
    await db.execute(
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) VALUES ('n1', 'd1', 'basic', '{}', 'x', 'x')",
    );
    await db.execute("UPDATE cards SET note_id = 'n1' WHERE id = 'c1'");
    await expect(db.execute("UPDATE cards SET note_id = 'gone' WHERE id = 'c1'")).rejects.toContain(
      'Invalid cards.note_id',
    );
    // Guards: cards left behind a deleted note (note_id has no foreign key).
    await db.execute("DELETE FROM card_notes WHERE id = 'n1'");
    expect(await db.select("SELECT id FROM cards WHERE deck_id = 'd1'")).toEqual([]);
  });

  it('changes nothing when a current file is opened again', async () => {
    const before = await getDatabase();
    await before.execute(
      "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES ('c2', 'd1', 'f', 'b', 'x')",
    );
    await before.execute(
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) VALUES ('n2', 'd1', 'cloze', '{}', 'x', 'x')",
    );
    await before.execute(
      "UPDATE cards SET note_id = 'n2', template_key = 'cloze:1' WHERE id = 'c2'",
    );
    await before.execute('UPDATE app_settings SET daily_goal = 77, theme = ? WHERE id = 1', [
      'light',
    ]);
    const snapshot = async () => {
      const db = await getDatabase();
      return {
        objects: await db.select('SELECT type, name, sql FROM sqlite_master ORDER BY name'),
        cards: await db.select('SELECT * FROM cards ORDER BY id'),
        notes: await db.select('SELECT * FROM card_notes ORDER BY id'),
        settings: await db.select('SELECT * FROM app_settings'),
      };
    };
    const first = await snapshot();

    // Every call the page makes through the bridge while the file opens again.
    const shell = window.korvanShell;
    const calls: string[] = [];
    Object.defineProperty(window, 'korvanShell', {
      configurable: true,
      value: {
        ...shell,
        invoke: (cmd: string, args?: Record<string, unknown>) => {
          calls.push(cmd);
          return shell.invoke(cmd, args);
        },
      },
    });
    let reopened;
    try {
      reopened = await reopenDatabase();
    } finally {
      Object.defineProperty(window, 'korvanShell', { configurable: true, value: shell });
    }
    // Guards: a call per schema step (about sixty, one after another, before the first screen
    // can ask anything): the columns are read once, the steps run as scripts.
    expect(calls.filter((call) => call.startsWith('plugin:sql|'))).toEqual([
      'plugin:sql|close',
      'plugin:sql|load',
      'plugin:sql|select',
      'plugin:sql|select',
      'plugin:sql|execute',
    ]);
    // Guards: a reopen that hands back the old (closed) handle or keeps the old cache.
    expect(await getDatabase()).toBe(reopened);
    // Guards: a reset of the settings row, a second note for a noted card, a changed template.
    expect(await snapshot()).toEqual(first);
  });
});

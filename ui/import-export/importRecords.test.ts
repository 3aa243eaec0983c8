// The import against the real backend: names matched through the page's connection, then areas,
// decks and every card's note written by the one import command, all or nothing.
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { resolveStorageLayout } from '@/data/storageLayout';
import { CONTENT_CHANGED } from '@/data/windowEvents';
import { invoke } from '@/platform/core';
import { testFolders } from '@/test/testing';
import type { ImportDocument } from './chooseImportFile';
import { importRecords, runImport } from './importRecords';
import { parseImportText, type ImportRecord } from './importText';

async function rows<T>(query: string, values: unknown[] = []): Promise<T[]> {
  return (await getDatabase()).select<T[]>(query, values);
}

async function run(query: string, values: unknown[] = []): Promise<void> {
  await (await getDatabase()).execute(query, values);
}

async function counts() {
  const [row] = await rows<{ areas: number; decks: number; notes: number; cards: number }>(
    `SELECT (SELECT COUNT(*) FROM subject_areas) AS areas, (SELECT COUNT(*) FROM decks) AS decks,
            (SELECT COUNT(*) FROM card_notes) AS notes, (SELECT COUNT(*) FROM cards) AS cards`,
  );
  return row;
}

const records = (text: string): ImportRecord[] => parseImportText(text).records;

let contentChanged = 0;
const countChange = () => {
  contentChanged += 1;
};

beforeEach(async () => {
  await run('DELETE FROM decks');
  await run('DELETE FROM subject_areas');
  contentChanged = 0;
  window.addEventListener(CONTENT_CHANGED, countChange);
});

afterEach(() => {
  window.removeEventListener(CONTENT_CHANGED, countChange);
  vi.restoreAllMocks();
});

describe('runImport', { timeout: 30_000 }, () => {
  const document = (text: string): ImportDocument => ({
    sourceName: 'x.csv',
    ...parseImportText(text),
    deckCount: 0,
  });

  it.each([
    { text: 'deck;front;back\nD;F;', code: 'invalid-rows' },
    { text: 'deck;front;back', code: 'no-importable-cards' },
  ])('refuses with $code and writes nothing', async ({ text, code }) => {
    await expect(runImport(document(text))).rejects.toMatchObject({ code });
    expect(await counts()).toEqual({ areas: 0, decks: 0, notes: 0, cards: 0 });
  });
});

describe('importRecords', { timeout: 30_000 }, () => {
  it('matches decks and areas by name, creates the rest with their orders, and writes each card', async () => {
    await run(
      `INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES
        ('area-bio', 'Biologie', 4, 't'), ('area-chem', 'Chemie', 1, 't')`,
    );
    await run(
      `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) VALUES
        ('deck-cells', 'Zellen', 'kept', 't', 'area-chem', 6),
        ('deck-loose', 'Lose', '', 't', NULL, 2)`,
    );
    const result = await importRecords(
      records(
        [
          'subject_area;subject_area_order;deck;deck_description;deck_order;type;front;back;accepted_answers;case_sensitive',
          // An existing deck in another area: the card goes there, the area is not created.
          'Physik;9; ZELLEN ;changed;0;basic; Q1 ; A1 ;;',
          // A new deck in an existing area (case-insensitive), next order of that area.
          'biologie;;Genetik; About genes ;;typed-recall;Q2;A2;x| y |x;yes',
          // A new area with its own order, and a new deck with its own order.
          'Physik;7;Optik;;5;;Q3;A3;;',
          // The same deck again, differently written: no second deck, its row's rest ignored.
          'Mathe;1; optik ;other;1;;Q4;A4;;',
          // A new area without an order (next after 7), a deck without order in it.
          'Astro;;Sterne;;;;Q5;A5;;',
          // Without an area: next order after the loose deck's 2.
          ';;Frei;;;;Q6;A6;;',
        ].join('\n'),
      ),
    );
    expect(result).toEqual({ importedCards: 6, createdDecks: 4 });
    expect(contentChanged).toBe(1);

    expect(await rows('SELECT name, sort_order FROM subject_areas ORDER BY name')).toEqual([
      { name: 'Astro', sort_order: 8 },
      { name: 'Biologie', sort_order: 4 },
      { name: 'Chemie', sort_order: 1 },
      { name: 'Physik', sort_order: 7 },
    ]);
    expect(
      await rows(
        `SELECT decks.name, decks.description, subject_areas.name AS area, decks.sort_order
         FROM decks LEFT JOIN subject_areas ON subject_areas.id = decks.subject_area_id
         ORDER BY decks.name`,
      ),
    ).toEqual([
      { name: 'Frei', description: '', area: null, sort_order: 3 },
      { name: 'Genetik', description: 'About genes', area: 'Biologie', sort_order: 0 },
      { name: 'Lose', description: '', area: null, sort_order: 2 },
      { name: 'Optik', description: '', area: 'Physik', sort_order: 5 },
      { name: 'Sterne', description: '', area: 'Astro', sort_order: 0 },
      { name: 'Zellen', description: 'kept', area: 'Chemie', sort_order: 6 },
    ]);
    expect(
      await rows(
        `SELECT decks.name AS deck, cards.front, cards.back, card_notes.type, card_notes.content_json
         FROM cards JOIN decks ON decks.id = cards.deck_id
         JOIN card_notes ON card_notes.id = cards.note_id ORDER BY cards.front`,
      ),
    ).toEqual([
      {
        deck: 'Zellen',
        front: 'Q1',
        back: 'A1',
        type: 'basic',
        content_json: '{"front":"Q1","back":"A1"}',
      },
      {
        deck: 'Genetik',
        front: 'Q2',
        back: 'A2',
        type: 'typed-recall',
        content_json:
          '{"prompt":"Q2","expectedAnswer":"A2","acceptedAnswers":["x","y"],"caseSensitive":true}',
      },
      {
        deck: 'Optik',
        front: 'Q3',
        back: 'A3',
        type: 'basic',
        content_json: '{"front":"Q3","back":"A3"}',
      },
      {
        deck: 'Optik',
        front: 'Q4',
        back: 'A4',
        type: 'basic',
        content_json: '{"front":"Q4","back":"A4"}',
      },
      {
        deck: 'Sterne',
        front: 'Q5',
        back: 'A5',
        type: 'basic',
        content_json: '{"front":"Q5","back":"A5"}',
      },
      {
        deck: 'Frei',
        front: 'Q6',
        back: 'A6',
        type: 'basic',
        content_json: '{"front":"Q6","back":"A6"}',
      },
    ]);
  });

  it('imports 1,000 rows through the import command, one card and note each', async () => {
    const lines = ['subject_area;deck;front;back'];
    for (let i = 0; i < 1000; i++) lines.push(`Area ${i % 3};Deck ${i % 10};Q${i};A${i}`);
    const result = await importRecords(records(lines.join('\r\n')));
    expect(result).toEqual({ importedCards: 1000, createdDecks: 10 });
    expect(await counts()).toEqual({ areas: 3, decks: 10, notes: 1000, cards: 1000 });
    const [distinct] = await rows<{ fronts: number }>(
      'SELECT COUNT(DISTINCT front) AS fronts FROM cards',
    );
    expect(distinct.fronts).toBe(1000);
  }, 300_000);

  it('leaves no card, deck or area behind when the write fails half-way', async () => {
    await run(
      `INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES ('area-old', 'Alt', 0, 't')`,
    );
    await run(
      `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order)
       VALUES ('deck-old', 'Bestand', 'as before', 't', 'area-old', 0)`,
    );
    const existing = await importRecords(records('deck;front;back\nBestand;keep;me'));
    expect(existing.importedCards).toBe(1);
    contentChanged = 0;
    const before = await counts();

    // The import's transaction fails at the 501st card.
    await run(
      `CREATE TRIGGER refuse_card BEFORE INSERT ON cards WHEN NEW.front = 'Q500'
       BEGIN SELECT RAISE(ABORT, 'forced failure'); END`,
    );
    try {
      const lines = ['subject_area;deck;front;back'];
      for (let i = 0; i < 1000; i++) {
        lines.push(i % 4 === 0 ? `;Bestand;Q${i};A${i}` : `Neu ${i % 3};Deck ${i % 7};Q${i};A${i}`);
      }
      const error = await importRecords(records(lines.join('\n'))).catch(
        (caught: unknown) => caught,
      );
      expect(String(error)).toContain('forced failure');
    } finally {
      await run('DROP TRIGGER refuse_card');
    }
    expect(await counts()).toEqual(before);
    expect(await rows('SELECT id, name, description, subject_area_id FROM decks')).toEqual([
      { id: 'deck-old', name: 'Bestand', description: 'as before', subject_area_id: 'area-old' },
    ]);
    expect(await rows('SELECT front FROM cards')).toEqual([{ front: 'keep' }]);
    expect(contentChanged).toBe(0);
  }, 300_000);

  it('stores a file order beyond the safe integers as no order, so backups keep working', async () => {
    await importRecords(
      records(
        'subject_area;subject_area_order;deck;deck_order;front;back\nBig;1e20;Huge;1e400;Q;A\nBig;;Also;99999999999999999999;Q;A',
      ),
    );
    expect(await rows('SELECT typeof(sort_order) AS kind, sort_order FROM subject_areas')).toEqual([
      { kind: 'integer', sort_order: 0 },
    ]);
    expect(
      await rows('SELECT name, typeof(sort_order) AS kind, sort_order FROM decks ORDER BY name'),
    ).toEqual([
      { name: 'Also', kind: 'integer', sort_order: 1 },
      { name: 'Huge', kind: 'integer', sort_order: 0 },
    ]);
    const layout = await resolveStorageLayout();
    const result = await invoke<{ cardCount: number }>('export_korvan_learn_backup', {
      databasePath: layout.databasePath,
      cardMediaPath: layout.cardMediaPath,
      deckCoverPath: layout.deckCoverPath,
      targetPath: join(testFolders().cache, 'after-import.korvan'),
      deckId: null,
      exportedAt: new Date().toISOString(),
    });
    expect(result.cardCount).toBe(2);
  });
});

describe('the import and the backend agree on blank sides', { timeout: 30_000 }, () => {
  // Guards against a U+0085 question passing the import's check (JavaScript's trim() keeps it)
  // and being stored by the backend, whose trim takes it off, as an empty, invisible card.
  it.each([
    { side: 'front', text: 'deck;front;back\nD;\u0085;A', code: 'missing-front' },
    { side: 'back', text: 'deck;front;back\nD;Q;\u00a0\u2003', code: 'missing-back' },
  ])('a $side of white space alone is refused in the preview', async ({ text, code }) => {
    const parsed = parseImportText(text);
    expect(parsed.issues).toEqual([{ row: 2, code }]);
    expect(await counts()).toEqual({ areas: 0, decks: 0, notes: 0, cards: 0 });
  });

  it('refuses a blank side in the command too, writing nothing', async () => {
    const error = await importRecords([
      {
        deck: 'D',
        type: 'basic',
        front: 'Q',
        back: 'A',
        acceptedAnswers: [],
        caseSensitive: false,
      },
      {
        deck: 'D',
        type: 'basic',
        front: '\u0085',
        back: 'A',
        acceptedAnswers: [],
        caseSensitive: false,
      },
    ]).catch((caught: unknown) => caught);
    expect(error).toBe('Importkarte 2: Frage fehlt.');
    expect(await counts()).toEqual({ areas: 0, decks: 0, notes: 0, cards: 0 });
  });
});

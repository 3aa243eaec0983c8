// The CSV export against the real backend, and read back by the import.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBasicCard, createClozeNote, createTypedRecallNote } from '@/cards/noteCalls';
import { getDatabase } from '@/data/database';
import { save } from '@/platform/dialog';
import { makeRoot } from '@/test/databaseFiles';
import {
  exportCsv,
  exportFileSlug,
  queryExportRecords,
  sanitizeFileName,
  serializeCsv,
  type ExportRecord,
} from './csvExport';
import { guardFormula } from './formulaGuard';
import { importRecords } from './importRecords';
import { parseImportText } from './importText';

// The save dialog is the window's; the answer a user would give comes from the test.
vi.mock('@/platform/dialog', () => ({ save: vi.fn(), open: vi.fn() }));

async function run(query: string, values: unknown[] = []): Promise<void> {
  await (await getDatabase()).execute(query, values);
}

const record = (fields: Partial<ExportRecord>): ExportRecord => ({
  subjectArea: null,
  subjectAreaOrder: null,
  deck: 'D',
  deckDescription: '',
  deckOrder: 0,
  type: 'basic',
  front: 'F',
  back: 'B',
  acceptedAnswers: [],
  caseSensitive: false,
  ...fields,
});

beforeEach(async () => {
  await run('DELETE FROM decks');
  await run('DELETE FROM subject_areas');
});

afterEach(() => {
  vi.clearAllMocks();
  vi.restoreAllMocks();
});

describe('sanitizeFileName', { timeout: 30_000 }, () => {
  it.each([
    ['Biologie: Zellen / Teil 1', 'Biologie-Zellen-Teil-1'],
    [' . . ', 'deck'],
    ['', 'deck'],
    ['a<b>c"d\\e|f?g*h', 'a-b-c-d-e-f-g-h'],
    ['tab\there\u0001x', 'tab-here-x'],
    ['--.Ärger  über..-', 'Ärger-über'],
    ['v1.2', 'v1.2'],
  ])('%j → %j', (name, slug) => {
    expect(sanitizeFileName(name)).toBe(slug);
  });

  it('names an export of all decks all-decks', () => {
    expect(exportFileSlug({ format: 'csv', scope: { kind: 'all' } })).toBe('all-decks');
  });
});

describe('serializeCsv', { timeout: 30_000 }, () => {
  it('quotes every field, doubles quotes, joins rows with CR LF and ends without a line end', () => {
    const text = serializeCsv([
      record({
        subjectArea: 'Bio',
        subjectAreaOrder: 2,
        deck: 'Zellen',
        deckDescription: 'a;b',
        deckOrder: 3,
        type: 'typed-recall',
        front: 'say "hi"\r\nnow',
        back: 'x',
        acceptedAnswers: ['p', 'q|r'],
        caseSensitive: true,
      }),
    ]);
    expect(text).toBe(
      '"subject_area";"subject_area_order";"deck";"deck_description";"deck_order";"type";"front";"back";"accepted_answers";"case_sensitive"\r\n' +
        '"Bio";"2";"Zellen";"a;b";"3";"typed-recall";"say ""hi""\r\nnow";"x";"p|q|r";"true"',
    );
  });

  it.each([
    ['=SUM(A1)', "'=SUM(A1)"],
    ['+1', "'+1"],
    ['-5 °C', "'-5 °C"],
    ['@cmd', "'@cmd"],
    ['\tx', "'\tx"],
    ['\rx', "'\rx"],
    ["'=x", "''=x"],
    ["''", "'''"],
    ["'x", "'x"],
    ["'", "'"],
    ['a=b', 'a=b'],
    ['', ''],
  ])('guards %j as %j', (text, written) => {
    expect(guardFormula(text)).toBe(written);
  });

  it.each([
    "'x",
    "''=x",
    '-5 °C',
    '=HYPERLINK("http://example.com";"x")',
    '+49 30 1234',
    '@home',
    "'=x",
    "'''",
    "'",
    '- item',
    'plain',
  ])('reads %j back unchanged in every column', (text) => {
    const exported = record({
      subjectArea: text,
      subjectAreaOrder: 1,
      deck: text,
      deckDescription: text,
      type: 'typed-recall',
      front: text,
      back: text,
      acceptedAnswers: [text],
    });
    const { records, issues } = parseImportText(serializeCsv([exported]));
    expect(issues).toEqual([]);
    expect(records).toEqual([exported]);
  });
});

describe('queryExportRecords', { timeout: 30_000 }, () => {
  it('exports basic and typed-recall cards in area, deck and creation order', async () => {
    await run(
      `INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES
         ('a1', 'Zweites', 5, 't'), ('a2', 'Erstes', 1, 't'), ('a3', 'Gleich', 5, 't')`,
    );
    await run(
      `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) VALUES
         ('loose', 'Lose', 'ohne', 't', NULL, 0),
         ('lost', 'Verwaist', '', 't', 'gone', 0),
         ('d-b', 'beta', '', 't', 'a1', 2),
         ('d-a', 'Alpha', '', 't', 'a3', 2),
         ('d-first', 'Erst', 'desc', 't', 'a2', 9),
         ('d-z', 'Zeta', '', 't', 'a1', 1)`,
    );
    for (const deck of ['loose', 'lost', 'd-b', 'd-a', 'd-first', 'd-z']) {
      await createBasicCard(deck, `${deck} 1`, 'back');
    }
    await createBasicCard('d-first', 'd-first 2', 'back');
    await createTypedRecallNote('d-first', {
      prompt: 'typed',
      expectedAnswer: 'exp',
      acceptedAnswers: ['one', 'two'],
      caseSensitive: true,
    });
    await createClozeNote('d-first', 'A {{c1::cloze}} card');
    // A card without a note row is exported as basic.
    await run(
      `INSERT INTO cards (id, deck_id, front, back, created_at, note_id)
       VALUES ('bare', 'd-z', 'bare', 'card', '9999', NULL)`,
    );

    const records = await queryExportRecords();
    expect(records.map((r) => [r.deck, r.front, r.type])).toEqual([
      ['Erst', 'd-first 1', 'basic'],
      ['Erst', 'd-first 2', 'basic'],
      ['Erst', 'typed', 'typed-recall'],
      ['Zeta', 'd-z 1', 'basic'],
      ['Zeta', 'bare', 'basic'],
      // Two areas of order 5: their decks in one sequence by deck order, then name.
      ['Alpha', 'd-a 1', 'basic'],
      ['beta', 'd-b 1', 'basic'],
      ['Lose', 'loose 1', 'basic'],
      ['Verwaist', 'lost 1', 'basic'],
    ]);
    expect(records[2]).toEqual({
      subjectArea: 'Erstes',
      subjectAreaOrder: 1,
      deck: 'Erst',
      deckDescription: 'desc',
      deckOrder: 9,
      type: 'typed-recall',
      front: 'typed',
      back: 'exp',
      acceptedAnswers: ['one', 'two'],
      caseSensitive: true,
    });
    expect(records[7]).toMatchObject({ subjectArea: null, subjectAreaOrder: null });
    expect((await queryExportRecords('d-z')).map((r) => r.front)).toEqual(['d-z 1', 'bare']);
  });

  it('writes a typed-recall card whose content is not JSON without accepted answers', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'D', 't')`);
    const card = await createTypedRecallNote('d', {
      prompt: 'P',
      expectedAnswer: 'E',
      acceptedAnswers: ['x'],
      caseSensitive: true,
    });
    await run('UPDATE card_notes SET content_json = ? WHERE id = ?', ['{broken', card.noteId]);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await queryExportRecords('d')).toEqual([
      expect.objectContaining({
        type: 'typed-recall',
        back: 'E',
        acceptedAnswers: [],
        caseSensitive: false,
      }),
    ]);
  });
});

describe('exportCsv', { timeout: 30_000 }, () => {
  it('writes the file the import reads back into the same decks and areas', async () => {
    await run(
      `INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES ('a', 'Physik', 3, 't')`,
    );
    await run(
      `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) VALUES
         ('d1', 'Optik; Linsen', 'Licht "und" Farbe', 't', 'a', 4), ('d2', 'Frei', '', 't', NULL, 0)`,
    );
    await createBasicCard('d1', '=1+1', "''=x");
    await createTypedRecallNote('d1', {
      prompt: 'Temp?',
      expectedAnswer: '-5 °C',
      acceptedAnswers: ['minus 5', "'x"],
      caseSensitive: false,
    });
    await createBasicCard('d2', 'line\nbreak', 'ä ö ü ß');
    const before = await queryExportRecords();

    const path = join(makeRoot('exports'), 'export.csv');
    vi.mocked(save).mockResolvedValue(path);
    expect(await exportCsv({ format: 'csv', scope: { kind: 'all' } }, 'Export')).toEqual({
      path,
      skippedCards: 0,
    });
    expect(save).toHaveBeenCalledWith({
      title: 'Export',
      defaultPath: 'korvan-learn-all-decks.csv',
      filters: [{ name: 'CSV', extensions: ['csv'] }],
    });
    const bytes = readFileSync(path);
    expect([...bytes.subarray(0, 3)]).not.toEqual([0xef, 0xbb, 0xbf]);
    const parsed = parseImportText(bytes.toString('utf8'));
    expect(parsed.issues).toEqual([]);
    expect(parsed.records).toEqual(before);

    // Imported into the collection it came from: every card a second time, in the same decks.
    expect(await importRecords(parsed.records)).toEqual({ importedCards: 3, createdDecks: 0 });
    const after = await queryExportRecords();
    expect(after).toHaveLength(6);
    expect(new Set(after.map((r) => JSON.stringify(r)))).toEqual(
      new Set(before.map((r) => JSON.stringify(r))),
    );
  });

  // Guards against an export the import refuses whole ("Zeile 3: Frage fehlt."): a side that
  // holds only an image, or only white space by the shared rule (U+0085 included, which
  // JavaScript's trim() keeps), is left out and counted; white space inside a text comes back.
  it('leaves out cards without text, counts them, and the rest reads back', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Bilder', 't')`);
    const imageOnly = await createBasicCard('d', '', 'Antwort');
    await run(
      `INSERT INTO card_media (id, card_id, side, relative_path, mime_type, original_name)
       VALUES ('m', ?, 'front', 'media/x.png', 'image/png', 'x.png')`,
      [imageOnly.id],
    );
    const nel = await createBasicCard('d', 'Frage', 'B');
    await run(`UPDATE cards SET front = ? WHERE id = ?`, ['', nel.id]);
    await createBasicCard('d', 'ab', 'c d');
    await createTypedRecallNote('d', {
      prompt: ' 100 km ',
      expectedAnswer: '5',
      acceptedAnswers: [],
      caseSensitive: false,
    });

    const path = join(makeRoot('exports'), 'text-only.csv');
    vi.mocked(save).mockResolvedValue(path);
    expect(await exportCsv({ format: 'csv', scope: { kind: 'all' } }, 'Export')).toEqual({
      path,
      skippedCards: 2,
    });
    const parsed = parseImportText(readFileSync(path, 'utf8'));
    expect(parsed.issues).toEqual([]);
    expect(parsed.records.map((record) => [record.front, record.back]).sort()).toEqual([
      ['100\u00a0km', '5'],
      ['a\u0085b', 'c\u00a0d'],
    ]);
    expect(await importRecords(parsed.records)).toEqual({ importedCards: 2, createdDecks: 0 });
  });

  it('refuses a scope whose cards all lack text, counting them', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Nur Bilder', 't')`);
    await createBasicCard('d', '', 'Antwort');
    await createBasicCard('d', 'Frage', '');
    await expect(
      exportCsv({ format: 'csv', scope: { kind: 'all' } }, 'Export'),
    ).rejects.toMatchObject({ code: 'no-export-cards', skippedCards: 2 });
    expect(save).not.toHaveBeenCalled();
  });

  it('names a deck export after the deck and writes nothing when the dialog is cancelled', async () => {
    await run(
      `INSERT INTO decks (id, name, created_at) VALUES ('d', 'Biologie: Zellen / Teil 1', 't')`,
    );
    await createBasicCard('d', 'F', 'B');
    vi.mocked(save).mockResolvedValue(null);
    const request = {
      format: 'csv',
      scope: { kind: 'deck', deckId: 'd', deckName: 'Biologie: Zellen / Teil 1' },
    } as const;
    expect(await exportCsv(request, 'Export')).toBeUndefined();
    expect(vi.mocked(save).mock.calls[0][0]?.defaultPath).toBe(
      'korvan-learn-Biologie-Zellen-Teil-1.csv',
    );
    expect(existsSync(join(makeRoot('exports'), 'korvan-learn-Biologie-Zellen-Teil-1.csv'))).toBe(
      false,
    );
  });

  it('refuses a scope without basic or typed-recall cards before the save dialog', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('c', 'Cloze only', 't')`);
    await createClozeNote('c', '{{c1::x}} y');
    const request = {
      format: 'csv',
      scope: { kind: 'deck', deckId: 'c', deckName: 'Cloze only' },
    } as const;
    await expect(exportCsv(request, 'Export')).rejects.toMatchObject({ code: 'no-export-cards' });
    await expect(exportCsv({ ...request, scope: { kind: 'all' } }, 'Export')).rejects.toMatchObject(
      {
        code: 'no-export-cards',
      },
    );
    expect(save).not.toHaveBeenCalled();
  });
});

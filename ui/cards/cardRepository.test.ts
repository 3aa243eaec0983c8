import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { createDeck, deleteDeck, listDecks } from '@/decks/repository';
import {
  addCardMedia,
  buildNoteCards,
  createCardOfType,
  deleteCard,
  loadDeckCardList,
  loadDeckCards,
  moveCards,
  parseNoteContent,
  removeCardMedia,
  updateCardOfType,
  type CardMedia,
  type DeckCardRow,
  type NoteCard,
} from './cardRepository';
import { createClozeNote, createImageOcclusionNote, createTypedRecallNote } from './noteCalls';
import {
  cardsOfNote,
  count,
  makeDeck,
  mediaFileExists,
  mediaFiles,
  noteRow,
  pngFile,
  rows,
  run,
} from './testSupport';

const PARSE_ERROR = '[KORVAN Dedod] Card-Note-Inhalt konnte nicht gelesen werden:';

beforeAll(async () => {
  await getDatabase();
});

afterEach(() => {
  vi.restoreAllMocks();
});

function row(overrides: Partial<DeckCardRow>): DeckCardRow {
  return {
    id: 'c1',
    front: 'F',
    back: 'B',
    created_at: '2024-01-01T00:00:00.000Z',
    note_id: 'n1',
    template_key: 'cloze:c1',
    note_type: 'cloze',
    content_json: '{"text":"t"}',
    ...overrides,
  };
}

describe('reading cards', () => {
  it.each([
    { name: 'a cloze card', row: row({}), type: 'cloze', key: 'cloze:c1', content: { text: 't' } },
    {
      name: 'a missing note',
      row: row({ note_type: null, content_json: null }),
      type: 'basic',
      key: 'cloze:c1',
      content: null,
    },
    {
      name: 'an unknown type',
      row: row({ note_type: 'flash' }),
      type: 'basic',
      key: 'cloze:c1',
      content: null,
    },
    {
      name: 'no template key',
      row: row({ template_key: null }),
      type: 'cloze',
      key: 'basic',
      content: { text: 't' },
    },
    {
      name: 'content that is no JSON',
      row: row({ content_json: '{bad' }),
      type: 'cloze',
      key: 'cloze:c1',
      content: null,
    },
    {
      name: 'empty content',
      row: row({ content_json: '' }),
      type: 'cloze',
      key: 'cloze:c1',
      content: null,
    },
    {
      name: 'content that is JSON null',
      row: row({ content_json: 'null' }),
      type: 'cloze',
      key: 'cloze:c1',
      content: null,
    },
  ])('lists $name', ({ row: given, type, key, content }) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const [card] = buildNoteCards('d', [given], []);
    expect(card).toMatchObject({ type, templateKey: key, noteContent: content });
  });

  it('groups images per card and side in the order received', () => {
    const image = (
      id: string,
      cardId: string,
      side: 'front' | 'back',
      sortOrder: number,
    ): CardMedia => ({
      id,
      cardId,
      side,
      relativePath: `media/${id}.png`,
      mimeType: 'image/png',
      originalName: id,
      sortOrder,
    });
    const media = [
      image('b1', 'c1', 'back', 0),
      image('f1', 'c1', 'front', 0),
      image('f2', 'c1', 'front', 4),
      image('x', 'c2', 'front', 0),
    ];
    const [first, second] = buildNoteCards('d', [row({}), row({ id: 'c2' })], media);
    expect(first?.frontMedia.map((m) => m.id)).toEqual(['f1', 'f2']);
    expect(first?.backMedia.map((m) => m.id)).toEqual(['b1']);
    expect(second?.frontMedia.map((m) => m.id)).toEqual(['x']);
    expect(second?.backMedia).toEqual([]);
  });

  it.each([
    { text: null, value: null },
    { text: '', value: null },
    { text: '[1,"a"]', value: [1, 'a'] },
    { text: '"x"', value: 'x' },
  ])('parses stored content $text', ({ text, value }) => {
    expect(parseNoteContent(text)).toEqual(value);
  });

  it('lists a deck with notes, images and broken rows as they are stored', async () => {
    const deckId = await makeDeck('Reading');
    const cloze = await createClozeNote(deckId, '{{c1::a}} {{c2::b}}');
    const occlusion = await createImageOcclusionNote(
      deckId,
      JSON.stringify({ masks: [{ id: 'm', x: 0, y: 0, width: 0.5, height: 0.5, label: 'L' }] }),
      pngFile(),
    );
    const renamed = await createCardOfType(deckId, 'orphan', 'card');
    // A note renamed away leaves its card pointing at a note that does not exist.
    await run("UPDATE card_notes SET id = 'renamed-away' WHERE id = ?", [renamed[0]!.noteId]);
    await run('UPDATE card_notes SET content_json = ? WHERE id = ?', [
      '{broken',
      cloze.records[0]!.noteId,
    ]);
    const front = await addCardMedia(cloze.records[0]!.id, 'front', pngFile('f.png'));

    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const cards = await loadDeckCards(deckId);
    // Once per card read, not once per note.
    expect(errors.mock.calls.filter((call) => call[0] === PARSE_ERROR)).toHaveLength(2);
    // Cards of one note share their creation time, so their order among themselves is open.
    const [c1, c2] = cards.slice(0, 2).sort((a, b) => a.templateKey.localeCompare(b.templateKey));
    expect(
      [c1, c2, ...cards.slice(2)].map((c) => [c?.type, c?.templateKey, c?.noteContent]),
    ).toEqual([
      ['cloze', 'cloze:c1', null],
      ['cloze', 'cloze:c2', null],
      ['image-occlusion', 'mask:m', occlusion.content],
      ['basic', 'basic', null],
    ]);
    const withImage = cards.find((c) => c.id === cloze.records[0]!.id);
    expect(withImage?.frontMedia).toEqual([front]);
    expect(withImage?.backMedia).toEqual([]);
    expect(cards[3]).toMatchObject({ noteId: renamed[0]!.noteId, front: 'orphan', back: 'card' });
  });
});

describe('the card list of a deck', () => {
  it('lists the cards oldest first, whatever order they were stored in', async () => {
    const deckId = await makeDeck('Reihenfolge');
    for (const minute of [3, 1, 4, 2]) {
      const [card] = await createCardOfType(deckId, `Minute ${minute}`, '');
      await run('UPDATE cards SET created_at = ? WHERE id = ?', [
        `2026-01-01T10:0${minute}:00.000Z`,
        card!.id,
      ]);
    }
    for (const load of [loadDeckCards, loadDeckCardList]) {
      expect((await load(deckId)).map((card) => card.front)).toEqual([
        'Minute 1',
        'Minute 2',
        'Minute 3',
        'Minute 4',
      ]);
    }
  });

  it('holds the cards of every type, leaving out only the content of basic notes', async () => {
    const deckId = await makeDeck('Liste');
    const notes = [
      { type: 'basic', front: 'F', back: 'B' },
      { type: 'reverse', front: 'A', back: 'B' },
      { type: 'cloze', front: '{{c1::a}} {{c2::b}}', back: '' },
      { type: 'typed-recall', front: 'P', back: 'E' },
      {
        type: 'multiple-choice',
        front: JSON.stringify({
          prompt: 'Q',
          options: [
            { id: 'a', text: '1', correct: true },
            { id: 'b', text: '2' },
          ],
        }),
        back: '',
      },
    ];
    for (const { type, front, back } of notes) {
      await createCardOfType(deckId, front, back, { type });
    }
    const byId = (cards: NoteCard[]) => [...cards].sort((a, b) => a.id.localeCompare(b.id));
    const full = byId(await loadDeckCards(deckId));
    expect(full.map((card) => card.type).sort()).toEqual([
      'basic',
      'cloze',
      'cloze',
      'multiple-choice',
      'reverse',
      'reverse',
      'typed-recall',
    ]);
    expect(full.find((card) => card.type === 'basic')?.noteContent).toEqual({
      front: 'F',
      back: 'B',
    });
    expect(byId(await loadDeckCardList(deckId))).toEqual(
      full.map((card) => (card.type === 'basic' ? { ...card, noteContent: null } : card)),
    );
  });
});

describe('images of a card side', () => {
  it('numbers each side from 0 after its largest number, keeping gaps', async () => {
    const deckId = await makeDeck('Images');
    const [card] = await createCardOfType(deckId, 'F', 'B');
    const id = card!.id;
    const first = await addCardMedia(id, 'front', pngFile('one.png'));
    const second = await addCardMedia(id, 'front', pngFile('two.png'));
    const back = await addCardMedia(id, 'back', pngFile('back.png'));
    expect([first.sortOrder, second.sortOrder, back.sortOrder]).toEqual([0, 1, 0]);
    expect(first).toMatchObject({
      cardId: id,
      side: 'front',
      mimeType: 'image/png',
      originalName: 'one.png',
    });

    await removeCardMedia(first);
    expect(mediaFileExists(first.relativePath)).toBe(false);
    const third = await addCardMedia(id, 'front', pngFile('three.png'));
    expect(third.sortOrder).toBe(2);
    await removeCardMedia(second);
    await removeCardMedia(third);
    expect((await addCardMedia(id, 'front', pngFile('four.png'))).sortOrder).toBe(0);

    const [listed] = await loadDeckCards(deckId);
    expect(listed?.frontMedia.map((m) => m.originalName)).toEqual(['four.png']);
    expect(listed?.backMedia.map((m) => m.originalName)).toEqual(['back.png']);
  });

  it('removes the stored file when the row cannot be written', async () => {
    const files = mediaFiles();
    await expect(addCardMedia('no-such-card', 'front', pngFile())).rejects.toMatch(/FOREIGN KEY/);
    expect(mediaFiles()).toEqual(files);
  });
});

describe('deleting cards', () => {
  it('keeps a note with cards left and deletes the last card with its note and all images', async () => {
    const deckId = await makeDeck('Deleting');
    const mask = (id: string) => ({ id, x: 0, y: 0, width: 0.5, height: 0.5, label: id });
    const { records } = await createImageOcclusionNote(
      deckId,
      JSON.stringify({ masks: [mask('a'), mask('b')] }),
      pngFile(),
    );
    const noteId = records[0]!.noteId;
    const [source] = await rows<{ relative_path: string }>(
      'SELECT relative_path FROM note_media WHERE note_id = ?',
      [noteId],
    );
    const cardImage = await addCardMedia(records[0]!.id, 'back', pngFile());
    await run(
      `INSERT INTO reviews
         (id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json)
       VALUES ('r1', ?, 3, '2024-01-01T00:00:00.000Z', '2024-01-02T00:00:00.000Z', 0, 1, '{}')`,
      [records[0]!.id],
    );

    await deleteCard(records[0]!.id);
    expect(mediaFileExists(cardImage.relativePath)).toBe(false);
    expect(mediaFileExists(source!.relative_path)).toBe(true);
    expect(await noteRow(noteId)).toBeDefined();
    expect((await cardsOfNote(noteId)).map((c) => c.id)).toEqual([records[1]!.id]);
    expect(await rows('SELECT id FROM reviews WHERE id = ?', ['r1'])).toEqual([]);

    await deleteCard(records[1]!.id);
    expect(await noteRow(noteId)).toBeUndefined();
    expect(await rows('SELECT id FROM note_media WHERE note_id = ?', [noteId])).toEqual([]);
    expect(mediaFileExists(source!.relative_path)).toBe(false);
  });

  it('deletes nothing for an unknown card id', async () => {
    const before = [await count('cards'), await count('card_notes')];
    await deleteCard('no-such-card');
    expect([await count('cards'), await count('card_notes')]).toEqual(before);
  });
});

describe('moving cards', () => {
  async function setUp() {
    const from = await makeDeck('From');
    const to = await makeDeck('To');
    const { records } = await createClozeNote(from, '{{c1::a}} {{c2::b}}');
    const noteId = records[0]!.noteId;
    const ids = records.map((r) => r.id);
    await run("UPDATE cards SET next_review_at = '2030-01-01T00:00:00.000Z' WHERE id = ?", [
      ids[0],
    ]);
    return { from, to, noteId, ids };
  }

  const deckOf = async (noteId: string) => ({
    note: (await noteRow(noteId))?.deck_id,
    cards: (await cardsOfNote(noteId)).map((c) => c.deck_id),
  });

  it('moves cards with their note, keeping schedules, and survives deleting the old deck', async () => {
    const { from, to, noteId, ids } = await setUp();
    const before = await rows(
      'SELECT id, created_at, next_review_at FROM cards WHERE note_id = ? ORDER BY id',
      [noteId],
    );
    await moveCards([...ids, ids[0]!], to);
    expect(await deckOf(noteId)).toEqual({ note: to, cards: [to, to] });
    expect(
      await rows('SELECT id, created_at, next_review_at FROM cards WHERE note_id = ? ORDER BY id', [
        noteId,
      ]),
    ).toEqual(before);

    await deleteDeck(from);
    expect((await loadDeckCards(to)).map((c) => c.id).sort()).toEqual([...ids].sort());
  });

  it.each([
    { name: 'an empty list', ids: () => [] as string[], target: (d: { from: string }) => d.from },
    {
      name: 'the deck the cards lie in',
      ids: (d: { ids: string[] }) => d.ids,
      target: (d: { from: string }) => d.from,
    },
  ])('changes nothing for $name', async ({ ids, target }) => {
    const setup = await setUp();
    await moveCards(ids(setup), target(setup));
    expect(await deckOf(setup.noteId)).toEqual({
      note: setup.from,
      cards: [setup.from, setup.from],
    });
  });

  it('moves nothing when the note cannot follow, and no other statement is undone with it', async () => {
    const { from, to, noteId, ids } = await setUp();
    await run(
      `CREATE TRIGGER keep_notes BEFORE UPDATE OF deck_id ON card_notes
       BEGIN SELECT RAISE(ABORT, 'notes stay'); END`,
    );
    try {
      // Sent while the move is under way: it must land outside the move's transaction.
      const [move, deck] = await Promise.allSettled([
        moveCards(ids, to),
        createDeck({ name: 'Meanwhile', description: '' }),
      ]);
      expect(move).toEqual({ status: 'rejected', reason: 'notes stay' });
      expect(deck.status).toBe('fulfilled');
      expect(await deckOf(noteId)).toEqual({ note: from, cards: [from, from] });
      expect((await listDecks()).map((d) => d.name)).toContain('Meanwhile');
    } finally {
      await run('DROP TRIGGER keep_notes');
    }
    // The connection is out of the failed transaction, and the next move is not mixed with it.
    const other = await setUp();
    await moveCards(other.ids, to);
    expect(await deckOf(other.noteId)).toEqual({ note: to, cards: [to, to] });
    expect(await deckOf(noteId)).toEqual({ note: from, cards: [from, from] });
  });
});

describe('the editor requests by type', () => {
  it.each([
    {
      type: 'cloze',
      front: '{{c1::a}} {{c2::b}}',
      back: '',
      keys: ['cloze:c1', 'cloze:c2'],
      edit: ['{{c1::A}}', ''],
      fronts: ['`[…]`'],
    },
    {
      type: 'reverse',
      front: 'A',
      back: 'B',
      keys: ['reverse:a-to-b', 'reverse:b-to-a'],
      edit: ['X', 'Y'],
      fronts: ['X', 'Y'],
    },
    {
      type: 'multiple-choice',
      front: JSON.stringify({
        prompt: 'Q',
        options: [
          { id: 'a', text: '1', correct: true },
          { id: 'b', text: '2' },
        ],
      }),
      back: '',
      keys: ['multiple-choice'],
      edit: [
        JSON.stringify({
          prompt: 'Q2',
          options: [
            { id: 'a', text: '1' },
            { id: 'b', text: '2', correct: true },
          ],
        }),
        '',
      ],
      fronts: ['Q2'],
    },
    {
      type: 'typed-recall',
      front: 'P',
      back: 'E',
      keys: ['typed-recall'],
      edit: ['P2', 'E2'],
      fronts: ['P2'],
    },
    {
      type: undefined,
      front: ' F ',
      back: ' B ',
      keys: ['basic'],
      edit: ['F2', 'B2'],
      fronts: ['F2'],
    },
    {
      type: 'something',
      front: 'F',
      back: 'B',
      keys: ['basic'],
      edit: ['F3', 'B3'],
      fronts: ['F3'],
    },
  ])('creates and updates a $type note', async ({ type, front, back, keys, edit, fronts }) => {
    const deckId = await makeDeck(`Type ${type}`);
    const created = await createCardOfType(deckId, front, back, { type });
    expect(created.map((c) => c.templateKey)).toEqual(keys);
    const listed = await loadDeckCards(deckId);
    // What the create answers is what a reload lists (images aside).
    expect(listed).toHaveLength(created.length);
    expect(listed).toEqual(expect.arrayContaining(created));
    await updateCardOfType(listed, created[0]!.id, edit[0]!, edit[1]!, { type });
    expect((await loadDeckCards(deckId)).map((c) => c.front).sort()).toEqual(fronts);
  });

  it('creates and updates an image-occlusion note with its image', async () => {
    const deckId = await makeDeck('Type occlusion');
    const content = {
      masks: [{ id: 'm', x: 0, y: 0, width: 0.5, height: 0.5, label: 'L' }],
      prompt: 'P',
    };
    const [card] = await createCardOfType(deckId, JSON.stringify(content), '', {
      type: 'image-occlusion',
      imageFile: pngFile(),
    });
    expect(card).toMatchObject({
      type: 'image-occlusion',
      templateKey: 'mask:m',
      front: 'P',
      back: 'L',
    });
    await updateCardOfType([], card!.id, JSON.stringify(card!.noteContent), '', {
      type: 'image-occlusion',
      imageFile: null,
    });
    expect((await loadDeckCards(deckId))[0]?.noteContent).toEqual(card!.noteContent);
  });

  it('keeps accepted answers and case flag that came from elsewhere when a typed-recall card is edited', async () => {
    const deckId = await makeDeck('Kept');
    const record = await createTypedRecallNote(deckId, {
      prompt: 'P',
      expectedAnswer: 'E',
      acceptedAnswers: ['e', 'é'],
      caseSensitive: true,
    });
    const cards = await loadDeckCards(deckId);
    await updateCardOfType(cards, record.id, 'P2', 'E2', { type: 'typed-recall' });
    expect(JSON.parse((await noteRow(record.noteId))!.content_json)).toEqual({
      prompt: 'P2',
      expectedAnswer: 'E2',
      acceptedAnswers: ['e', 'é'],
      caseSensitive: true,
    });
    // Without the card in the list nothing is kept.
    await updateCardOfType([], record.id, 'P3', 'E3', { type: 'typed-recall' });
    expect(JSON.parse((await noteRow(record.noteId))!.content_json)).toMatchObject({
      acceptedAnswers: [],
      caseSensitive: false,
    });
  });
});

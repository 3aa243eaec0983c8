import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { CONTENT_CHANGED } from '@/data/windowEvents';
import { createDeck, listDecks } from '@/decks/repository';
import { inboxCards, makePackage, type InboxCard } from './testSupport';
import { ensureInboxDeck, importTransferPackage, SelkaImportError } from './transferImport';
import type { SelkaTransferCard } from './transferPackage';

async function run(query: string, values: unknown[] = []): Promise<void> {
  await (await getDatabase()).execute(query, values);
}

async function counts(): Promise<{ cards: number; notes: number }> {
  const db = await getDatabase();
  const [row] = await db.select<Array<{ cards: number; notes: number }>>(
    'SELECT (SELECT COUNT(*) FROM cards) AS cards, (SELECT COUNT(*) FROM card_notes) AS notes',
  );
  return { cards: Number(row.cards), notes: Number(row.notes) };
}

// Every import is a chain of round trips to the test host, which a loaded machine slows down.
vi.setConfig({ testTimeout: 30_000 });

const contentChanged = vi.fn();

beforeEach(async () => {
  // Every case starts without decks (cards and notes go with their deck).
  await run('DELETE FROM decks');
  window.addEventListener(CONTENT_CHANGED, contentChanged);
});

afterEach(() => {
  window.removeEventListener(CONTENT_CHANGED, contentChanged);
  contentChanged.mockReset();
});

const content = (card: InboxCard) => JSON.parse(card.content_json) as unknown;

describe('importing each card type as its note type', () => {
  it.each<{
    name: string;
    card: SelkaTransferCard;
    expected: Array<Partial<InboxCard>>;
    json: unknown[];
  }>([
    {
      name: 'basic, trimmed',
      card: { type: 'basic', front: '  Zelle ', back: 'kleinste Einheit\n' },
      expected: [
        { front: 'Zelle', back: 'kleinste Einheit', note_type: 'basic', template_key: 'basic' },
      ],
      json: [{ front: 'Zelle', back: 'kleinste Einheit' }],
    },
    {
      name: 'termDefinition as a basic note, term in front',
      card: { type: 'termDefinition', term: 'Mitose', definition: 'Kernteilung' },
      expected: [{ front: 'Mitose', back: 'Kernteilung', note_type: 'basic' }],
      json: [{ front: 'Mitose', back: 'Kernteilung' }],
    },
    {
      name: 'multipleChoice with numbered option ids, the one at the index correct, single mode',
      card: {
        type: 'multipleChoice',
        question: 'Welches Organell?',
        choices: ['Kern', ' Ribosom ', 'Mitochondrium'],
        correctChoiceIndex: 2,
        explanation: 'Kraftwerk der Zelle',
      },
      expected: [
        {
          front: 'Welches Organell?',
          back: 'Mitochondrium',
          note_type: 'multiple-choice',
          template_key: 'multiple-choice',
        },
      ],
      json: [
        {
          prompt: 'Welches Organell?',
          options: [
            { id: 'selka-option-1', text: 'Kern', correct: false },
            { id: 'selka-option-2', text: 'Ribosom', correct: false },
            { id: 'selka-option-3', text: 'Mitochondrium', correct: true },
          ],
          explanation: 'Kraftwerk der Zelle',
          allowMultiple: false,
        },
      ],
    },
    {
      name: 'cloze with its trimmed extra text after a blank line, one card per number',
      card: {
        type: 'cloze',
        text: '{{c1::ATP}} entsteht in {{c2::Mitochondrien}}',
        extra: '  Merke: Atmung  ',
      },
      expected: [
        { note_type: 'cloze', template_key: 'cloze:c1' },
        { note_type: 'cloze', template_key: 'cloze:c2' },
      ],
      json: [
        { text: '{{c1::ATP}} entsteht in {{c2::Mitochondrien}}\n\nMerke: Atmung' },
        { text: '{{c1::ATP}} entsteht in {{c2::Mitochondrien}}\n\nMerke: Atmung' },
      ],
    },
    {
      name: 'cloze with a blank extra: the text alone',
      card: { type: 'cloze', text: '{{c1::Osmose}}', extra: '   ' },
      expected: [{ note_type: 'cloze', template_key: 'cloze:c1' }],
      json: [{ text: '{{c1::Osmose}}' }],
    },
  ])('$name', async ({ card, expected, json }) => {
    const result = await importTransferPackage(makePackage([card]));
    expect(result).toEqual({ importedCards: expected.length, deckName: 'Selka Inbox' });
    const cards = await inboxCards();
    expect(cards).toEqual(expected.map((fields) => expect.objectContaining(fields)));
    expect(cards.map(content)).toEqual(
      json.map((value) => expect.objectContaining(value as object)),
    );
    expect(contentChanged).toHaveBeenCalledTimes(1);
  });
});

describe('the inbox deck', () => {
  it('is created once, without area and with its description, and then reused', async () => {
    await createDeck({ name: 'Biologie', description: '' });
    await importTransferPackage(makePackage([{ type: 'basic', front: 'a', back: 'b' }]));
    await importTransferPackage(makePackage([{ type: 'basic', front: 'c', back: 'd' }]));
    const decks = await listDecks();
    expect(decks.map((deck) => deck.name)).toEqual(['Biologie', 'Selka Inbox']);
    expect(decks[1]).toMatchObject({
      description: 'Von KORVAN Selka importierte Lernkarten.',
      subjectAreaId: null,
      cardCount: 2,
    });
  });

  it('is a deck named like it in another case with blanks, the first in list order', async () => {
    const first = await createDeck({ name: '  SELKA inbox ', description: '' });
    await createDeck({ name: 'selka inbox', description: '' });
    expect(await ensureInboxDeck()).toBe(first.id);
    const result = await importTransferPackage(
      makePackage([{ type: 'basic', front: 'a', back: 'b' }]),
    );
    expect(result.deckName).toBe('Selka Inbox');
    const decks = await listDecks();
    expect(decks.map((deck) => [deck.name, deck.cardCount])).toEqual([
      ['SELKA inbox', 1],
      ['selka inbox', 0],
    ]);
  });
});

describe('a failing card', () => {
  const before: SelkaTransferCard[] = [
    { type: 'basic', front: 'eins', back: 'zwei' },
    { type: 'cloze', text: '{{c1::drei}} und {{c2::vier}}', extra: 'fünf' },
  ];
  const noDeletion: SelkaTransferCard = { type: 'cloze', text: 'ohne Lücke', extra: 'x' };

  it('undoes the cards made before it, keeps the deck and fires nothing', async () => {
    const start = await counts();
    const failure = await importTransferPackage(makePackage([...before, noDeletion])).catch(
      (error: unknown) => error,
    );
    expect(failure).toBeInstanceOf(SelkaImportError);
    expect(String(failure)).toBe(
      'SelkaImportError: Selka-Import fehlgeschlagen. Bereits angelegte Karten wurden ' +
        'vollständig zurückgerollt. Ursache: Error: Cloze text requires at least one deletion.',
    );
    expect((failure as SelkaImportError).originalError).toBeInstanceOf(Error);
    expect(await counts()).toEqual(start); // the cloze note went with its last card
    expect((await listDecks()).map((deck) => deck.name)).toEqual(['Selka Inbox']);
    expect(contentChanged).not.toHaveBeenCalled();
  });

  it('as the first card: nothing to undo, the rollback is complete', async () => {
    const failure = await importTransferPackage(makePackage([noDeletion, ...before])).catch(
      (error: unknown) => error,
    );
    expect((failure as Error).message).toContain('vollständig zurückgerollt');
    expect(await inboxCards()).toEqual([]);
  });

  it('counts the deletions that fail and still tries the others', async () => {
    // A card the database refuses to delete.
    await run(`CREATE TEMP TRIGGER keep_eins BEFORE DELETE ON cards WHEN old.front = 'eins'
               BEGIN SELECT RAISE(ABORT, 'kept'); END`);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      const failure = await importTransferPackage(makePackage([...before, noDeletion])).catch(
        (error: unknown) => error,
      );
      expect((failure as Error).message).toBe(
        'Selka-Import fehlgeschlagen. 1 bereits angelegte Karten konnten nicht zurückgerollt ' +
          'werden. Bitte „Selka Inbox“ prüfen. Ursache: Error: Cloze text requires at least one deletion.',
      );
      expect((await inboxCards()).map((card) => card.front)).toEqual(['eins']);
    } finally {
      await run('DROP TRIGGER temp.keep_eins');
      vi.restoreAllMocks();
    }
  });
});

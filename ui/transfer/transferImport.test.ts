import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { CONTENT_CHANGED } from '@/data/windowEvents';
import { createDeck, listDecks } from '@/decks/repository';
import {
  inboxCards,
  makePackage,
  newToken,
  ownTempFolder,
  placePackage,
  type InboxCard,
} from './testSupport';
import { findInboxDeck, importTransferPackage, SelkaImportError } from './transferImport';
import type { SelkaTransferCard, SelkaTransferPackage } from './transferPackage';

ownTempFolder();

/** Places the package's file as the sender does and imports it. */
function importPlaced(transfer: SelkaTransferPackage, token = newToken()) {
  placePackage(token, transfer);
  return importTransferPackage(token, transfer);
}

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
    const result = await importPlaced(makePackage([card]));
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
    await importPlaced(makePackage([{ type: 'basic', front: 'a', back: 'b' }]));
    await importPlaced(makePackage([{ type: 'basic', front: 'c', back: 'd' }]));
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
    expect(await findInboxDeck()).toBe(first.id);
    const result = await importPlaced(makePackage([{ type: 'basic', front: 'a', back: 'b' }]));
    expect(result.deckName).toBe('Selka Inbox');
    const decks = await listDecks();
    expect(decks.map((deck) => [deck.name, deck.cardCount])).toEqual([
      ['SELKA inbox', 1],
      ['selka inbox', 0],
    ]);
  });
});

const before: SelkaTransferCard[] = [
  { type: 'basic', front: 'eins', back: 'zwei' },
  { type: 'cloze', text: '{{c1::drei}} und {{c2::vier}}', extra: 'fünf' },
];

describe('a failing card', () => {
  const noDeletion: SelkaTransferCard = { type: 'cloze', text: 'ohne Lücke', extra: 'x' };

  it('that cannot be built leaves nothing, not even the inbox deck, and fires nothing', async () => {
    const start = await counts();
    const failure = await importPlaced(makePackage([...before, noDeletion])).catch(
      (error: unknown) => error,
    );
    expect(failure).toBeInstanceOf(SelkaImportError);
    expect(String(failure)).toBe(
      'SelkaImportError: Selka-Import fehlgeschlagen. Es wurde keine Karte importiert. ' +
        'Ursache: Error: Cloze text requires at least one deletion.',
    );
    expect((failure as SelkaImportError).originalError).toBeInstanceOf(Error);
    expect(await counts()).toEqual(start);
    expect(await listDecks()).toEqual([]);
    expect(contentChanged).not.toHaveBeenCalled();
  });

  // Guards against: a package written card by card, half of it left behind by a failure.
  it('that the database refuses takes the cards before it back with it', async () => {
    await run(`CREATE TRIGGER refuse_vier BEFORE INSERT ON cards WHEN new.back LIKE '%vier%'
               BEGIN SELECT RAISE(ABORT, 'refused'); END`);
    try {
      const failure = await importPlaced(makePackage(before)).catch((error: unknown) => error);
      expect(String(failure)).toBe(
        'SelkaImportError: Selka-Import fehlgeschlagen. Es wurde keine Karte importiert. ' +
          'Ursache: Karte konnte nicht gespeichert werden: refused',
      );
      expect(await counts()).toEqual({ cards: 0, notes: 0 });
      expect(await listDecks()).toEqual([]);
    } finally {
      await run('DROP TRIGGER refuse_vier');
    }
  });
});

// Guards against: a package offered again after a kill between its import and the removal of
// its file being imported a second time.
describe('a package imported before', () => {
  it('imports nothing again and answers the count of its import', async () => {
    const token = newToken();
    const transfer = makePackage(before);
    expect(await importPlaced(transfer, token)).toEqual({
      importedCards: 3,
      deckName: 'Selka Inbox',
    });
    expect(await importPlaced(transfer, token)).toEqual({
      importedCards: 3,
      deckName: 'Selka Inbox',
    });
    expect(await counts()).toEqual({ cards: 3, notes: 2 });
    expect(contentChanged).toHaveBeenCalledTimes(1);
    // The same token with other content is another package.
    await importPlaced(makePackage([{ type: 'basic', front: 'neu', back: 'x' }]), token);
    expect(await counts()).toEqual({ cards: 4, notes: 3 });
  });
});

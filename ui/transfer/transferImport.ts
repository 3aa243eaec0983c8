// Importing a read package into the inbox deck. The page builds every note as the note editors
// do; the backend writes them, the inbox deck when it is new and the package's identity in one
// transaction (`import_selka_card_transfer`), so a package lands whole or not at all, also when
// the program is killed, and a package offered again after its import imports nothing twice.
import type { MultipleChoiceContent } from '@/cards/multipleChoice';
import { prepareClozeNote } from '@/cards/cloze';
import { basicNote, multipleChoiceNote } from '@/cards/noteCalls';
import { newId, type VariantInput } from '@/cards/noteTypes';
import { writeToCollection } from '@/data/collectionWrites';
import { notifyContentChanged } from '@/data/windowEvents';
import { listDecks, nextDeckSortOrder } from '@/decks/repository';
import { invoke } from '@/platform/core';
import { errorText } from './errorText';
import type { SelkaTransferCard, SelkaTransferPackage } from './transferPackage';

export const INBOX_DECK_NAME = 'Selka Inbox';
const INBOX_DECK_DESCRIPTION = 'Von KORVAN Selka importierte Lernkarten.';
const OPTION_ID_PREFIX = 'selka-option-';

export interface TransferImportResult {
  importedCards: number;
  deckName: string;
}

/** A failed import; nothing of the package has been written. */
export class SelkaImportError extends Error {
  readonly originalError: unknown;

  constructor(message: string, originalError: unknown) {
    super(message);
    this.name = 'SelkaImportError';
    this.originalError = originalError;
  }
}

/** One note of the package with its cards, as `import_selka_card_transfer` takes it. */
export interface TransferNote {
  noteId: string;
  cardType: 'basic' | 'multiple-choice' | 'cloze';
  contentJson: string;
  cards: VariantInput[];
}

interface NewInboxDeck {
  id: string;
  name: string;
  description: string;
  subjectAreaId: null;
  sortOrder: number;
}

function inboxKey(name: string): string {
  return name.trim().toLocaleLowerCase();
}

/** The inbox deck's id: the first deck of the list with that name in any case, if any. */
export async function findInboxDeck(): Promise<string | undefined> {
  const wanted = inboxKey(INBOX_DECK_NAME);
  return (await listDecks()).find((deck) => inboxKey(deck.name) === wanted)?.id;
}

function multipleChoiceContent(
  card: Extract<SelkaTransferCard, { type: 'multipleChoice' }>,
): MultipleChoiceContent {
  return {
    prompt: card.question,
    options: card.choices.map((text, position) => ({
      id: `${OPTION_ID_PREFIX}${position + 1}`,
      text,
      correct: position === card.correctChoiceIndex,
    })),
    explanation: card.explanation,
    allowMultiple: false,
  };
}

function clozeText(card: { text: string; extra: string }): string {
  const extra = card.extra.trim();
  return extra === '' ? card.text : `${card.text}\n\n${extra}`;
}

function singleCardNote(note: {
  type: 'basic' | 'multiple-choice';
  templateKey: string;
  contentJson: string;
  front: string;
  back: string;
}): TransferNote {
  return {
    noteId: newId(),
    cardType: note.type,
    contentJson: note.contentJson,
    cards: [{ cardId: newId(), templateKey: note.templateKey, front: note.front, back: note.back }],
  };
}

/** The note of one card, built as its editor builds it; throws the editor's error. */
export function transferNote(card: SelkaTransferCard): TransferNote {
  switch (card.type) {
    case 'basic':
      return singleCardNote(basicNote(card.front, card.back));
    case 'termDefinition':
      return singleCardNote(basicNote(card.term, card.definition));
    case 'multipleChoice':
      return singleCardNote(multipleChoiceNote(multipleChoiceContent(card)).note);
    default: {
      const { content, variants } = prepareClozeNote(clozeText(card));
      return {
        noteId: newId(),
        cardType: 'cloze',
        contentJson: JSON.stringify(content),
        cards: variants,
      };
    }
  }
}

function failureMessage(cause: string): string {
  return `Selka-Import fehlgeschlagen. Es wurde keine Karte importiert. Ursache: ${cause}`;
}

interface TransferImportOutcome {
  importedCards: number;
  alreadyImported: boolean;
}

/**
 * Imports every card of the package `token` names into the inbox deck, or none: a card that
 * cannot be built or written rejects with a SelkaImportError and nothing is written. A package
 * imported before answers the count of that import and writes nothing.
 */
export async function importTransferPackage(
  token: string,
  transfer: SelkaTransferPackage,
): Promise<TransferImportResult> {
  let outcome: TransferImportOutcome;
  try {
    const notes = transfer.cards.map(transferNote);
    const existing = await findInboxDeck();
    const deckId = existing ?? newId();
    const newDeck: NewInboxDeck | null = existing
      ? null
      : {
          id: deckId,
          name: INBOX_DECK_NAME,
          description: INBOX_DECK_DESCRIPTION,
          subjectAreaId: null,
          sortOrder: await nextDeckSortOrder(null),
        };
    outcome = await writeToCollection((databasePath) =>
      invoke<TransferImportOutcome>('import_selka_card_transfer', {
        databasePath,
        token,
        deckId,
        newDeck,
        notes,
        createdAt: new Date().toISOString(),
      }),
    );
  } catch (error) {
    throw new SelkaImportError(failureMessage(errorText(error)), error);
  }
  if (!outcome.alreadyImported) notifyContentChanged();
  return { importedCards: outcome.importedCards, deckName: INBOX_DECK_NAME };
}

// Importing a read package into the inbox deck. There is no transaction across cards: each note
// is one backend command of its own, so a failure deletes the cards already made, newest first.
import { deleteCard } from '@/cards/cardRepository';
import type { MultipleChoiceContent } from '@/cards/multipleChoice';
import { createBasicCard, createClozeNote, createMultipleChoiceNote } from '@/cards/noteCalls';
import { notifyContentChanged } from '@/data/windowEvents';
import { createDeck, listDecks } from '@/decks/repository';
import { errorText } from './errorText';
import type { SelkaTransferCard, SelkaTransferPackage } from './transferPackage';

export const INBOX_DECK_NAME = 'Selka Inbox';
const INBOX_DECK_DESCRIPTION = 'Von KORVAN Selka importierte Lernkarten.';
const OPTION_ID_PREFIX = 'selka-option-';

export interface TransferImportResult {
  importedCards: number;
  deckName: string;
}

/** A failed import; the cards it made before the failure have been deleted as far as possible. */
export class SelkaImportError extends Error {
  readonly originalError: unknown;

  constructor(message: string, originalError: unknown) {
    super(message);
    this.name = 'SelkaImportError';
    this.originalError = originalError;
  }
}

function inboxKey(name: string): string {
  return name.trim().toLocaleLowerCase();
}

/** The inbox deck's id: the first deck of the list with that name in any case, or a new one. */
export async function ensureInboxDeck(): Promise<string> {
  const wanted = inboxKey(INBOX_DECK_NAME);
  const found = (await listDecks()).find((deck) => inboxKey(deck.name) === wanted);
  if (found) return found.id;
  const created = await createDeck({
    name: INBOX_DECK_NAME,
    description: INBOX_DECK_DESCRIPTION,
    subjectAreaId: null,
  });
  return created.id;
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

/** Creates the note of one card in the deck; answers the ids of the cards it made. */
export async function importTransferCard(
  deckId: string,
  card: SelkaTransferCard,
): Promise<string[]> {
  switch (card.type) {
    case 'basic':
      return [(await createBasicCard(deckId, card.front, card.back)).id];
    case 'termDefinition':
      return [(await createBasicCard(deckId, card.term, card.definition)).id];
    case 'multipleChoice':
      return [(await createMultipleChoiceNote(deckId, multipleChoiceContent(card))).record.id];
    default: {
      const { records } = await createClozeNote(deckId, clozeText(card));
      return records.map((record) => record.id);
    }
  }
}

/**
 * Deletes the cards newest first, so that a note's first card goes last and takes the note with
 * it; a deletion that fails does not stop the others. Answers how many failed.
 */
export async function rollbackTransferCards(cardIds: readonly string[]): Promise<number> {
  let failed = 0;
  for (const cardId of [...cardIds].reverse()) {
    try {
      await deleteCard(cardId);
    } catch (error) {
      failed += 1;
      console.error('[KORVAN Dedod] Could not delete a transferred card.', error);
    }
  }
  return failed;
}

function failureMessage(failedDeletions: number, cause: string): string {
  if (failedDeletions === 0) {
    return `Selka-Import fehlgeschlagen. Bereits angelegte Karten wurden vollständig zurückgerollt. Ursache: ${cause}`;
  }
  return `Selka-Import fehlgeschlagen. ${failedDeletions} bereits angelegte Karten konnten nicht zurückgerollt werden. Bitte „${INBOX_DECK_NAME}“ prüfen. Ursache: ${cause}`;
}

/**
 * Imports every card of the package into the inbox deck, or none: a failing card undoes the
 * cards made before it and rejects with a SelkaImportError. The inbox deck stays either way.
 */
export async function importTransferPackage(
  transfer: SelkaTransferPackage,
): Promise<TransferImportResult> {
  const deckId = await ensureInboxDeck();
  const created: string[] = [];
  try {
    for (const card of transfer.cards) {
      created.push(...(await importTransferCard(deckId, card)));
    }
  } catch (error) {
    const failedDeletions = await rollbackTransferCards(created);
    throw new SelkaImportError(failureMessage(failedDeletions, errorText(error)), error);
  }
  notifyContentChanged();
  return { importedCards: created.length, deckName: INBOX_DECK_NAME };
}

// For tests only: the card editor dialog wired to a deck's card list as the deck screens wire it.
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useEffect } from 'react';
import { expect } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import {
  useCardEditorController,
  type CardEditorController,
} from '../editing/useCardEditorController';
import { useDeckCards, type DeckCardsState } from '../editing/useDeckCards';
import { rows } from '../testSupport';
import { CardEditorDialog } from './CardEditorDialog';

export interface Wired {
  deck: DeckCardsState;
  controller: CardEditorController;
  created: string[];
}

interface WiringProps {
  deckId: string;
  report: (deck: DeckCardsState, controller: CardEditorController) => void;
  onCardCreated: (cardId: string) => void;
}

function Wiring({ deckId, report, onCardCreated }: WiringProps) {
  const deck = useDeckCards(deckId);
  const controller = useCardEditorController({
    createCard: deck.createCard,
    updateCard: deck.updateCard,
    refresh: deck.refresh,
    onCardCreated,
  });
  useEffect(() => {
    report(deck, controller);
  });
  return (
    <CardEditorDialog
      open={controller.editorOpen}
      card={controller.editingCard}
      onClose={controller.closeEditor}
      onSave={controller.saveEditor}
    />
  );
}

/** Renders the wiring for the deck and waits for its card list. */
export async function renderWired(deckId: string, language = 'de'): Promise<Wired> {
  const wired = { created: [] } as unknown as Wired;
  render(
    <I18nProvider language={language}>
      <Wiring
        deckId={deckId}
        report={(deck, controller) => Object.assign(wired, { deck, controller })}
        onCardCreated={(cardId) => wired.created.push(cardId)}
      />
    </I18nProvider>,
  );
  await waitFor(() => expect(wired.deck?.loading).toBe(false));
  return wired;
}

/** Object URLs, which jsdom lacks; the images need only some address. */
export function stubObjectUrls(): void {
  URL.createObjectURL = () => 'blob:test';
  URL.revokeObjectURL = () => undefined;
}

export function type(placeholder: string, value: string): void {
  fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
}

/** Picks files in the image chooser of side `index` (0 question, 1 answer). */
export function pick(index: number, ...files: File[]): void {
  const input = screen.getAllByTestId('image-file-input')[index];
  fireEvent.change(input, { target: { files } });
}

export function submitButton(): HTMLButtonElement {
  return document.querySelector('button[type="submit"]') as HTMLButtonElement;
}

export interface DeckNote {
  id: string;
  type: string;
  content_json: string;
}

export function notesOfDeck(deckId: string): Promise<DeckNote[]> {
  return rows<DeckNote>(
    'SELECT id, type, content_json FROM card_notes WHERE deck_id = ? ORDER BY created_at, id',
    [deckId],
  );
}

export interface DeckMedia {
  card_id: string;
  side: string;
  original_name: string;
  sort_order: number;
}

export function mediaOfDeck(deckId: string): Promise<DeckMedia[]> {
  return rows<DeckMedia>(
    `SELECT m.card_id, m.side, m.original_name, m.sort_order FROM card_media m
     JOIN cards c ON c.id = m.card_id WHERE c.deck_id = ? ORDER BY m.side DESC, m.sort_order`,
    [deckId],
  );
}

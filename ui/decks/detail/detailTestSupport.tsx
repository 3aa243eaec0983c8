// For tests only: a deck detail on the real backend, with decks and notes written through the
// app's own repository and creation times fixed so that the item order is known.
import { render, screen, waitFor, within } from '@testing-library/react';
import { expect, vi } from 'vitest';
import { createCardOfType, type CardOfTypeOptions } from '@/cards';
import { run } from '@/cards/testSupport';
import { I18nProvider } from '@/i18n/I18nProvider';
import type { Deck } from '../model';
import { listDecks } from '../repository';
import { DeckDetail } from './DeckDetail';

/** Creates a note; its cards get the given minute of 2026-01-01 as creation time. */
export async function addNote(
  deckId: string,
  minute: number,
  front: string,
  back = '',
  options: CardOfTypeOptions = { type: 'basic' },
): Promise<string[]> {
  const cards = await createCardOfType(deckId, front, back, options);
  const createdAt = `2026-01-01T10:${String(minute).padStart(2, '0')}:00.000Z`;
  for (const card of cards) {
    await run('UPDATE cards SET created_at = ? WHERE id = ?', [createdAt, card.id]);
  }
  return cards.map((card) => card.id);
}

export async function deckNamed(name: string): Promise<Deck> {
  const deck = (await listDecks()).find((entry) => entry.name === name);
  if (!deck) throw new Error(`no deck ${name}`);
  return deck;
}

export interface RenderedDetail {
  onBack: ReturnType<typeof vi.fn>;
  onDecksChanged: ReturnType<typeof vi.fn>;
}

/** Renders the detail of `deck` (English) and waits until its items show. */
export async function renderDetail(deck: Deck, decks?: Deck[]): Promise<RenderedDetail> {
  const onBack = vi.fn();
  const onDecksChanged = vi.fn(async () => undefined);
  render(
    <I18nProvider language="en">
      <DeckDetail
        deck={deck}
        decks={decks ?? (await listDecks())}
        onBack={onBack}
        onDecksChanged={onDecksChanged}
      />
    </I18nProvider>,
  );
  await waitFor(() =>
    expect(screen.queryByRole('listbox') ?? screen.queryByText('No cards yet')).not.toBeNull(),
  );
  return { onBack, onDecksChanged };
}

export function rowsShown(): HTMLElement[] {
  return within(screen.getByRole('listbox')).queryAllByRole('option');
}

/** A button outside the preview (the bulk bar's, where the preview has one of the same name). */
export function barButton(name: string): HTMLElement {
  const preview = screen.queryByTestId('learning-item-preview');
  const button = screen
    .getAllByRole('button', { name })
    .find((candidate) => !preview?.contains(candidate));
  if (!button) throw new Error(`no button ${name} outside the preview`);
  return button;
}

/** The row titles as shown, top to bottom. */
export function rowTitles(): string[] {
  return rowsShown().map(
    (row) => row.querySelector('[data-testid="row-title"]')?.textContent ?? '',
  );
}

export function selectedTitle(): string {
  const selected = rowsShown().filter((row) => row.getAttribute('aria-selected') === 'true');
  return selected
    .map((row) => row.querySelector('[data-testid="row-title"]')?.textContent ?? '')
    .join('|');
}

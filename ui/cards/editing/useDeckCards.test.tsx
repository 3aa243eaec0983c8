import { act, configure, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { CONTENT_CHANGED, listenWindowEvent } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { createCardOfType } from '../cardRepository';
import { makeDeck, rows, run } from '../testSupport';
import { useDeckCards } from './useDeckCards';

// Renders of the whole dialog take a while on a loaded machine.
configure({ asyncUtilTimeout: 10_000 });

beforeAll(async () => {
  await getDatabase();
});

afterEach(() => {
  vi.restoreAllMocks();
});

function mount(deckId: string, language = 'de') {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <I18nProvider language={language}>{children}</I18nProvider>
  );
  return renderHook(() => useDeckCards(deckId), { wrapper });
}

async function deckCardIds(deckId: string): Promise<string[]> {
  return (
    await rows<{ id: string }>('SELECT id FROM cards WHERE deck_id = ? ORDER BY created_at', [
      deckId,
    ])
  ).map((row) => row.id);
}

describe('useDeckCards', { timeout: 30_000 }, () => {
  it('creates, appending every new card at once and answering the first', async () => {
    const deckId = await makeDeck('Liste');
    const { result } = mount(deckId);
    await waitFor(() => expect(result.current.loading).toBe(false));
    const first = await act(() =>
      result.current.createCard('{{c1::a}} {{c2::b}}', '', { type: 'cloze' }),
    );
    expect(first.templateKey).toBe('cloze:c1');
    expect(result.current.cards.map((card) => card.templateKey)).toEqual(['cloze:c1', 'cloze:c2']);
  });

  it('deleting an empty selection or moving to its own deck does nothing', async () => {
    const deckId = await makeDeck('Nichts');
    const other = await makeDeck('Anderes');
    await createCardOfType(deckId, 'F', 'B');
    const { result } = mount(deckId);
    await waitFor(() => expect(result.current.cards).toHaveLength(1));
    const id = result.current.cards[0].id;
    await act(() => result.current.deleteCards([]));
    await act(() => result.current.moveCards([id, id], deckId));
    expect(await deckCardIds(deckId)).toEqual([id]);
    expect(result.current.cards).toHaveLength(1);

    // Duplicates are dropped; the moved card leaves the list.
    await act(() => result.current.moveCards([id, id], other));
    expect(result.current.cards).toEqual([]);
    expect(await deckCardIds(other)).toEqual([id]);
  });

  it('a delete that fails half-way keeps what it did, reloads, shows the sentence and passes on', async () => {
    const deckId = await makeDeck('Löschen');
    for (const front of ['1', '2', '3']) await createCardOfType(deckId, front, 'B');
    const { result } = mount(deckId, 'en');
    await waitFor(() => expect(result.current.cards).toHaveLength(3));
    const [one, two, three] = result.current.cards.map((card) => card.id);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run(
      `CREATE TRIGGER refuse_delete BEFORE DELETE ON cards WHEN OLD.id = '${two}'
       BEGIN SELECT RAISE(ABORT, 'nein'); END`,
    );
    try {
      await act(() =>
        expect(result.current.deleteCards([one, two, one, three])).rejects.toBeDefined(),
      );
    } finally {
      await run('DROP TRIGGER refuse_delete');
    }
    expect(result.current.error).toBe('Not all selected cards could be deleted.');
    expect(result.current.deleting).toBe(false);
    // The first deletion stays made; the third was never tried.
    expect(await deckCardIds(deckId)).toEqual([two, three]);
    expect(result.current.cards.map((card) => card.id)).toEqual([two, three]);
  });

  it('a load failure shows the translated sentence', async () => {
    const deckId = await makeDeck('Laden');
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run('ALTER TABLE card_media RENAME TO card_media_away');
    try {
      const { result } = mount(deckId);
      await waitFor(() => expect(result.current.loading).toBe(false));
      expect(result.current.error).toBe('Die Karten konnten nicht geladen werden.');
    } finally {
      await run('ALTER TABLE card_media_away RENAME TO card_media');
    }
  });

  it("keeps each deck's list once loaded, and reads another deck again after content changed", async () => {
    const first = await makeDeck('Erstes');
    const second = await makeDeck('Zweites');
    await createCardOfType(first, 'A', 'B');
    await createCardOfType(second, 'C', 'D');
    const wrapper = ({ children }: { children: ReactNode }) => (
      <I18nProvider language="de">{children}</I18nProvider>
    );
    const { result, rerender } = renderHook(({ id }) => useDeckCards(id), {
      wrapper,
      initialProps: { id: first },
    });
    const fronts = () => result.current.cards.map((card) => card.front).sort();
    await waitFor(() => expect(fronts()).toEqual(['A']));
    const firstList = result.current.cards;
    rerender({ id: second });
    await waitFor(() => expect(fronts()).toEqual(['C']));
    const secondList = result.current.cards;

    // Guards: a session over two decks that read a whole deck again at every change of deck.
    rerender({ id: first });
    expect(result.current.cards).toBe(firstList);
    expect(result.current.loading).toBe(false);
    rerender({ id: second });
    expect(result.current.cards).toBe(secondList);

    // A card moved into the second deck: its kept list is stale, so it is read again. The
    // move tells the other screens (the panel, the dashboard) too.
    rerender({ id: first });
    let told = 0;
    const stop = listenWindowEvent(CONTENT_CHANGED, () => (told += 1));
    await act(() => result.current.moveCards([firstList[0].id], second));
    stop();
    expect(told).toBe(1);
    expect(result.current.cards).toEqual([]);
    rerender({ id: second });
    await waitFor(() => expect(fronts()).toEqual(['A', 'C']));
  });
});

// The card list of one deck with its loading, deleting and error state and the list actions.
// Each write through it fires the content-changed event, so that the screens showing figures
// and card lists beside it (the right panel, the dashboard, the statistics) follow.
import { useCallback, useEffect, useRef, useState } from 'react';
import { CONTENT_CHANGED, listenWindowEvent, notifyContentChanged } from '@/data/windowEvents';
import { withWriteFailureReason } from '@/data/writeFailure';
import { useI18n } from '@/i18n/I18nProvider';
import {
  createCardOfType,
  deleteCard as deleteStoredCard,
  loadDeckCardList,
  moveCards as moveStoredCards,
  updateCardOfType,
  type CardOfTypeOptions,
  type NoteCard,
} from '../cardRepository';

export const NO_CARD_CREATED = 'Card mutation did not create a study card.';

export interface DeckCardsState {
  cards: NoteCard[];
  loading: boolean;
  deleting: boolean;
  /** A translated sentence, or null. */
  error: string | null;
  refresh: () => Promise<void>;
  /** Appends the new cards at once and answers the first. */
  createCard: (front: string, back: string, options: CardOfTypeOptions) => Promise<NoteCard>;
  updateCard: (
    cardId: string,
    front: string,
    back: string,
    options: CardOfTypeOptions,
  ) => Promise<void>;
  deleteCards: (cardIds: readonly string[]) => Promise<void>;
  deleteCard: (cardId: string) => Promise<void>;
  moveCards: (cardIds: readonly string[], targetDeckId: string) => Promise<void>;
}

const NO_CARDS: NoteCard[] = [];

export function useDeckCards(deckId: string): DeckCardsState {
  const { t } = useI18n();
  // Every deck's list once loaded: a study session over several decks changes deck from card
  // to card and would otherwise read a whole deck again each time. A list of another deck is
  // dropped when content changes (its cards may have moved, been imported or edited elsewhere).
  const [lists, setLists] = useState<ReadonlyMap<string, NoteCard[]>>(() => new Map());
  const cards = lists.get(deckId) ?? NO_CARDS;
  const [loading, setLoading] = useState(true);
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The update reads the list it is called with; refs keep it current between renders.
  const cardsRef = useRef(cards);
  const listsRef = useRef(lists);
  useEffect(() => {
    cardsRef.current = cards;
    listsRef.current = lists;
  });

  /** Changes the list of `id` (the deck a write was made in, even if another one shows now). */
  const setCards = useCallback(
    (id: string, update: (current: NoteCard[]) => NoteCard[]) =>
      setLists((previous) => new Map(previous).set(id, update(previous.get(id) ?? NO_CARDS))),
    [],
  );

  const refresh = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      const loaded = await loadDeckCardList(deckId);
      setCards(deckId, () => loaded);
    } catch (caught) {
      console.error(caught);
      setError(t('decks.errors.loadCards'));
    } finally {
      setLoading(false);
    }
  }, [deckId, setCards, t]);

  useEffect(() => {
    if (listsRef.current.has(deckId)) {
      setLoading(false);
      return;
    }
    void refresh();
  }, [deckId, refresh]);

  useEffect(
    () =>
      listenWindowEvent(CONTENT_CHANGED, () =>
        setLists((previous) => {
          const kept = previous.get(deckId);
          return kept ? new Map([[deckId, kept]]) : new Map();
        }),
      ),
    [deckId],
  );

  /** After a failed write the list is read again, so that it shows what was done. */
  const reloadAfterFailure = useCallback(async () => {
    try {
      const loaded = await loadDeckCardList(deckId);
      setCards(deckId, () => loaded);
    } catch (caught) {
      console.error(caught);
    }
  }, [deckId, setCards]);

  const createCard = useCallback(
    async (front: string, back: string, options: CardOfTypeOptions) => {
      const created = await createCardOfType(deckId, front, back, options);
      const [first] = created;
      if (!first) throw new Error(NO_CARD_CREATED);
      setCards(deckId, (current) => [...current, ...created]);
      notifyContentChanged();
      return first;
    },
    [deckId, setCards],
  );

  const updateCard = useCallback(
    async (cardId: string, front: string, back: string, options: CardOfTypeOptions) => {
      await updateCardOfType(cardsRef.current, cardId, front, back, options);
      notifyContentChanged();
      await refresh();
    },
    [refresh],
  );

  const deleteCards = useCallback(
    async (cardIds: readonly string[]) => {
      const ids = [...new Set(cardIds)];
      if (ids.length === 0) return;
      setDeleting(true);
      setError(null);
      try {
        for (const id of ids) await deleteStoredCard(id);
        notifyContentChanged();
        const gone = new Set(ids);
        setCards(deckId, (current) => current.filter((card) => !gone.has(card.id)));
      } catch (caught) {
        console.error(caught);
        await reloadAfterFailure();
        // Some may be gone all the same.
        notifyContentChanged();
        setError(t('decks.errors.deleteCards'));
        throw caught;
      } finally {
        setDeleting(false);
      }
    },
    [deckId, reloadAfterFailure, setCards, t],
  );

  const deleteCard = useCallback((cardId: string) => deleteCards([cardId]), [deleteCards]);

  const moveCards = useCallback(
    async (cardIds: readonly string[], targetDeckId: string) => {
      const ids = [...new Set(cardIds)];
      if (ids.length === 0 || targetDeckId === deckId) return;
      setError(null);
      try {
        await moveStoredCards(ids, targetDeckId);
        notifyContentChanged();
        const moved = new Set(ids);
        setCards(deckId, (current) => current.filter((card) => !moved.has(card.id)));
      } catch (caught) {
        console.error(caught);
        await reloadAfterFailure();
        setError(withWriteFailureReason(t('decks.errors.moveCards'), caught, t));
        throw caught;
      }
    },
    [deckId, reloadAfterFailure, setCards, t],
  );

  return {
    cards,
    loading,
    deleting,
    error,
    refresh,
    createCard,
    updateCard,
    deleteCards,
    deleteCard,
    moveCards,
  };
}

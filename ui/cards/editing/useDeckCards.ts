// The card list of one deck with its loading, deleting and error state and the list actions.
// Each write through it fires the content-changed event, so that the screens showing figures
// and card lists beside it (the right panel, the dashboard, the statistics) follow.
import { useCallback, useEffect, useRef, useState } from 'react';
import { notifyContentChanged } from '@/data/windowEvents';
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

export function useDeckCards(deckId: string): DeckCardsState {
  const { t } = useI18n();
  const [cards, setCards] = useState<NoteCard[]>([]);
  const [loading, setLoading] = useState(true);
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The update reads the list it is called with; a ref keeps it current between renders.
  const cardsRef = useRef(cards);
  useEffect(() => {
    cardsRef.current = cards;
  });

  const refresh = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      setCards(await loadDeckCardList(deckId));
    } catch (caught) {
      console.error(caught);
      setError(t('decks.errors.loadCards'));
    } finally {
      setLoading(false);
    }
  }, [deckId, t]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  /** After a failed write the list is read again, so that it shows what was done. */
  const reloadAfterFailure = useCallback(async () => {
    try {
      setCards(await loadDeckCardList(deckId));
    } catch (caught) {
      console.error(caught);
    }
  }, [deckId]);

  const createCard = useCallback(
    async (front: string, back: string, options: CardOfTypeOptions) => {
      const created = await createCardOfType(deckId, front, back, options);
      const [first] = created;
      if (!first) throw new Error(NO_CARD_CREATED);
      setCards((current) => [...current, ...created]);
      notifyContentChanged();
      return first;
    },
    [deckId],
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
        setCards((current) => current.filter((card) => !gone.has(card.id)));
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
    [reloadAfterFailure, t],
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
        setCards((current) => current.filter((card) => !moved.has(card.id)));
      } catch (caught) {
        console.error(caught);
        await reloadAfterFailure();
        setError(t('decks.errors.moveCards'));
        throw caught;
      }
    },
    [deckId, reloadAfterFailure, t],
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

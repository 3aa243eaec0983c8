// The state the decks screens work through: the deck list and the subject-area list, each with
// its actions. Errors of loading and reordering become a translated text in `error`; the other
// actions pass their errors to the caller.
import { useCallback, useEffect, useRef, useState } from 'react';
import { CONTENT_CHANGED, listenWindowEvent, notifyContentChanged } from '@/data/windowEvents';
import { withWriteFailureReason } from '@/data/writeFailure';
import { useDocumentLanguage } from '@/i18n/documentLanguage';
import { translate, type TranslationKey } from '@/i18n/translate';
import type { CreateDeckInput, Deck, SubjectArea, UpdateDeckInput } from './model';
import { reorderDecks, reorderSubjectAreas } from './ordering';
import * as repository from './repository';

export interface DecksState {
  decks: Deck[];
  loading: boolean;
  error: string | null;
  createDeck: (input: CreateDeckInput) => Promise<Deck>;
  updateDeck: (
    deckId: string,
    input: UpdateDeckInput,
    coverFile?: File | null,
    removeCover?: boolean,
  ) => Promise<Deck>;
  moveDeck: (deckId: string, targetAreaId: string | null, targetIndex: number) => Promise<void>;
  deleteDeck: (deckId: string) => Promise<void>;
  refresh: () => Promise<void>;
}

export interface SubjectAreasState {
  subjectAreas: SubjectArea[];
  loading: boolean;
  error: string | null;
  createSubjectArea: (name: string) => Promise<SubjectArea>;
  renameSubjectArea: (areaId: string, name: string) => Promise<void>;
  deleteSubjectArea: (areaId: string) => Promise<void>;
  moveSubjectArea: (areaId: string, targetIndex: number) => Promise<void>;
  refresh: () => Promise<void>;
}

/** A ref that always holds the latest value, for actions that must not change identity. */
function useLatest<T>(value: T): { current: T } {
  const ref = useRef(value);
  useEffect(() => {
    ref.current = value;
  });
  return ref;
}

/**
 * A list loaded from the repository: loads on mount and whenever the page language changes
 * (the error text is in that language), with a ref to the latest list for reordering.
 */
function useLoadedList<T>(load: () => Promise<T[]>, loadErrorKey: TranslationKey) {
  const language = useDocumentLanguage();
  const [items, setItems] = useState<T[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const itemsRef = useLatest(items);

  const refresh = useCallback(async () => {
    setError(null);
    try {
      setItems(await load());
    } catch (caught) {
      console.error(caught);
      setError(translate(language, loadErrorKey));
    } finally {
      setLoading(false);
    }
  }, [language, load, loadErrorKey]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  /**
   * Shows `next` at once and saves it; on failure the previous order comes back and `error`
   * says why. A second drag before the save ends computes from the list shown now.
   */
  const reorder = useCallback(
    async (next: T[], save: (items: T[]) => Promise<void>, errorKey: TranslationKey) => {
      const previous = itemsRef.current;
      itemsRef.current = next;
      setItems(next);
      setError(null);
      try {
        await save(next);
      } catch (caught) {
        console.error(caught);
        itemsRef.current = previous;
        setItems(previous);
        setError(
          withWriteFailureReason(translate(language, errorKey), caught, (key, params) =>
            translate(language, key, params),
          ),
        );
        throw caught;
      }
    },
    [itemsRef, language],
  );

  return { items, setItems, itemsRef, loading, error, setError, refresh, reorder, language };
}

export function useDecks(): DecksState {
  const {
    items: decks,
    setItems: setDecks,
    itemsRef: decksRef,
    loading,
    error,
    refresh,
    reorder,
  } = useLoadedList(repository.listDecks, 'decks.errors.loadDecks');

  useEffect(() => listenWindowEvent(CONTENT_CHANGED, () => void refresh()), [refresh]);

  const createDeck = useCallback(
    async (input: CreateDeckInput) => {
      const deck = await repository.createDeck(input);
      setDecks((current) => [...current, deck]);
      return deck;
    },
    [setDecks],
  );

  const updateDeck = useCallback(
    async (
      deckId: string,
      input: UpdateDeckInput,
      coverFile?: File | null,
      removeCover = false,
    ) => {
      await repository.updateDeck(deckId, input);
      if (coverFile) {
        await repository.setDeckCover(deckId, coverFile);
      } else if (removeCover) {
        await repository.removeDeckCover(deckId);
      }
      const fresh = await repository.getDeck(deckId);
      setDecks((current) => current.map((deck) => (deck.id === deckId ? fresh : deck)));
      // Its name and cover show on other screens too.
      notifyContentChanged();
      return fresh;
    },
    [setDecks],
  );

  const moveDeck = useCallback(
    (deckId: string, targetAreaId: string | null, targetIndex: number) =>
      reorder(
        reorderDecks(decksRef.current, deckId, targetAreaId, targetIndex),
        repository.saveDeckOrder,
        'decks.subjectAreas.errors.deckOrder',
      ),
    [decksRef, reorder],
  );

  const deleteDeck = useCallback(
    async (deckId: string) => {
      await repository.deleteDeck(deckId);
      setDecks((current) => current.filter((deck) => deck.id !== deckId));
    },
    [setDecks],
  );

  return { decks, loading, error, createDeck, updateDeck, moveDeck, deleteDeck, refresh };
}

export function useSubjectAreas(): SubjectAreasState {
  const {
    items: subjectAreas,
    setItems: setSubjectAreas,
    itemsRef: areasRef,
    loading,
    error,
    setError,
    refresh,
    reorder,
    language,
  } = useLoadedList(repository.listSubjectAreas, 'decks.subjectAreas.errors.load');

  // An import can create areas as well as decks: both lists reload on the same event.
  useEffect(() => listenWindowEvent(CONTENT_CHANGED, () => void refresh()), [refresh]);

  /** Runs `action`; on failure `error` says `errorKey`'s text and the caller gets the failure. */
  const showingFailure = useCallback(
    async <R>(action: () => Promise<R>, errorKey: TranslationKey): Promise<R> => {
      setError(null);
      try {
        return await action();
      } catch (caught) {
        console.error(caught);
        setError(
          withWriteFailureReason(translate(language, errorKey), caught, (key, params) =>
            translate(language, key, params),
          ),
        );
        throw caught;
      }
    },
    [language, setError],
  );

  const createSubjectArea = useCallback(
    (name: string) =>
      showingFailure(async () => {
        const area = await repository.createSubjectArea(name);
        setSubjectAreas((current) => [...current, area]);
        return area;
      }, 'decks.subjectAreas.errors.create'),
    [showingFailure, setSubjectAreas],
  );

  const renameSubjectArea = useCallback(
    (areaId: string, name: string) =>
      showingFailure(async () => {
        await repository.renameSubjectArea(areaId, name);
        const trimmed = name.trim();
        setSubjectAreas((current) =>
          current.map((area) => (area.id === areaId ? { ...area, name: trimmed } : area)),
        );
      }, 'decks.subjectAreas.errors.save'),
    [showingFailure, setSubjectAreas],
  );

  const deleteSubjectArea = useCallback(
    (areaId: string) =>
      showingFailure(async () => {
        await repository.deleteSubjectArea(areaId);
        setSubjectAreas((current) => current.filter((area) => area.id !== areaId));
      }, 'decks.subjectAreas.errors.delete'),
    [showingFailure, setSubjectAreas],
  );

  const moveSubjectArea = useCallback(
    (areaId: string, targetIndex: number) =>
      reorder(
        reorderSubjectAreas(areasRef.current, areaId, targetIndex),
        repository.saveSubjectAreaOrder,
        'decks.subjectAreas.errors.order',
      ),
    [areasRef, reorder],
  );

  return {
    subjectAreas,
    loading,
    error,
    createSubjectArea,
    renameSubjectArea,
    deleteSubjectArea,
    moveSubjectArea,
    refresh,
  };
}

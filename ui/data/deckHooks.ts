// The state the decks screens work through: the deck list and the subject-area list, each with
// its actions. Errors of loading and reordering become a translated text in `error`; the other
// actions pass their errors to the caller.
import { useCallback, useEffect, useRef, useState } from 'react';
import * as repository from './decks';
import type { CreateDeckInput, Deck, SubjectArea, UpdateDeckInput } from './decks';
import { translate, useDocumentLanguage } from './texts';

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

export function useDecks(): DecksState {
  const language = useDocumentLanguage();
  const [decks, setDecks] = useState<Deck[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const decksRef = useLatest(decks);

  const refresh = useCallback(async () => {
    setError(null);
    try {
      setDecks(await repository.listDecks());
    } catch (caught) {
      console.error(caught);
      setError(translate(language, 'decks.errors.loadDecks'));
    } finally {
      setLoading(false);
    }
  }, [language]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  useEffect(() => {
    const onContentChanged = (): void => void refresh();
    window.addEventListener(repository.contentChangedEvent, onContentChanged);
    return () => window.removeEventListener(repository.contentChangedEvent, onContentChanged);
  }, [refresh]);

  const createDeck = useCallback(async (input: CreateDeckInput) => {
    const deck = await repository.createDeck(input);
    setDecks((current) => [...current, deck]);
    return deck;
  }, []);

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
      return fresh;
    },
    [],
  );

  const moveDeck = useCallback(
    async (deckId: string, targetAreaId: string | null, targetIndex: number) => {
      const previous = decksRef.current;
      const next = repository.reorderDecks(previous, deckId, targetAreaId, targetIndex);
      // A second drag before this save ends computes from the list shown now.
      decksRef.current = next;
      setDecks(next);
      setError(null);
      try {
        await repository.saveDeckOrder(next);
      } catch (caught) {
        console.error(caught);
        decksRef.current = previous;
        setDecks(previous);
        setError(translate(language, 'decks.subjectAreas.errors.deckOrder'));
        throw caught;
      }
    },
    [decksRef, language],
  );

  const deleteDeck = useCallback(async (deckId: string) => {
    await repository.deleteDeck(deckId);
    setDecks((current) => current.filter((deck) => deck.id !== deckId));
  }, []);

  return { decks, loading, error, createDeck, updateDeck, moveDeck, deleteDeck, refresh };
}

export function useSubjectAreas(): SubjectAreasState {
  const language = useDocumentLanguage();
  const [subjectAreas, setSubjectAreas] = useState<SubjectArea[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const areasRef = useLatest(subjectAreas);

  const refresh = useCallback(async () => {
    setError(null);
    try {
      setSubjectAreas(await repository.listSubjectAreas());
    } catch (caught) {
      console.error(caught);
      setError(translate(language, 'decks.subjectAreas.errors.load'));
    } finally {
      setLoading(false);
    }
  }, [language]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  const createSubjectArea = useCallback(
    async (name: string) => {
      setError(null);
      try {
        const area = await repository.createSubjectArea(name);
        setSubjectAreas((current) => [...current, area]);
        return area;
      } catch (caught) {
        console.error(caught);
        setError(translate(language, 'decks.subjectAreas.errors.create'));
        throw caught;
      }
    },
    [language],
  );

  const renameSubjectArea = useCallback(
    async (areaId: string, name: string) => {
      setError(null);
      try {
        await repository.renameSubjectArea(areaId, name);
        const trimmed = name.trim();
        setSubjectAreas((current) =>
          current.map((area) => (area.id === areaId ? { ...area, name: trimmed } : area)),
        );
      } catch (caught) {
        console.error(caught);
        setError(translate(language, 'decks.subjectAreas.errors.save'));
        throw caught;
      }
    },
    [language],
  );

  const deleteSubjectArea = useCallback(
    async (areaId: string) => {
      setError(null);
      try {
        await repository.deleteSubjectArea(areaId);
        setSubjectAreas((current) => current.filter((area) => area.id !== areaId));
      } catch (caught) {
        console.error(caught);
        setError(translate(language, 'decks.subjectAreas.errors.delete'));
        throw caught;
      }
    },
    [language],
  );

  const moveSubjectArea = useCallback(
    async (areaId: string, targetIndex: number) => {
      const previous = areasRef.current;
      const next = repository.reorderSubjectAreas(previous, areaId, targetIndex);
      areasRef.current = next;
      setSubjectAreas(next);
      setError(null);
      try {
        await repository.saveSubjectAreaOrder(next);
      } catch (caught) {
        console.error(caught);
        areasRef.current = previous;
        setSubjectAreas(previous);
        setError(translate(language, 'decks.subjectAreas.errors.order'));
        throw caught;
      }
    },
    [areasRef, language],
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

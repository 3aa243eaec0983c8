import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { CONTENT_CHANGED, fireWindowEvent } from '@/data/windowEvents';
import { useDecks, useSubjectAreas } from './hooks';
import { createDeck, createSubjectArea } from './repository';

afterEach(() => {
  vi.restoreAllMocks();
  document.documentElement.lang = '';
});

describe('deck hooks', () => {
  it('useSubjectAreas shows the create text in the active language for a name taken in another case', async () => {
    await createSubjectArea('Geschichte');
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { result } = renderHook(() => useSubjectAreas());
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.subjectAreas.map((a) => a.name)).toEqual(['Geschichte']);

    await act(() => expect(result.current.createSubjectArea('GESCHICHTE')).rejects.toBeDefined());
    // Guards: the database message shown, or the failed area added to the list.
    expect(result.current.error).toBe(
      'Fachgebiet konnte nicht erstellt werden. Der Name ist möglicherweise bereits vergeben.',
    );
    expect(result.current.subjectAreas).toHaveLength(1);

    // Guards: texts fixed to the language at mount.
    await act(async () => {
      document.documentElement.lang = 'en';
    });
    await act(() => expect(result.current.createSubjectArea('geschichte')).rejects.toBeDefined());
    expect(result.current.error).toBe(
      'The subject area could not be created. The name may already be in use.',
    );
  });

  it('useSubjectAreas reloads on content-changed, so an area an import created shows at once', async () => {
    const { result } = renderHook(() => useSubjectAreas());
    await waitFor(() => expect(result.current.loading).toBe(false));
    const before = result.current.subjectAreas.map((a) => a.name);
    await createSubjectArea('Importiert');
    // Guards: the decks screen showing the imported deck under "no subject area" until left.
    act(() => fireWindowEvent(CONTENT_CHANGED));
    await waitFor(() =>
      expect(result.current.subjectAreas.map((a) => a.name)).toEqual([...before, 'Importiert']),
    );
  });

  it('useDecks reloads on content-changed and puts the list back when a move cannot be saved', async () => {
    const { result } = renderHook(() => useDecks());
    await waitFor(() => expect(result.current.loading).toBe(false));
    await createDeck({ name: 'Außerhalb', description: '' });
    // Guards: a hook that does not listen, so imports and deletions stay invisible.
    act(() => fireWindowEvent(CONTENT_CHANGED));
    await waitFor(() => expect(result.current.decks.map((d) => d.name)).toEqual(['Außerhalb']));

    await act(() => result.current.createDeck({ name: 'Zweites', description: '' }));
    const shown = result.current.decks;
    const db = await getDatabase();
    await db.execute(
      "CREATE TEMP TRIGGER refuse_order BEFORE UPDATE OF sort_order ON decks BEGIN SELECT RAISE(ABORT, 'no'); END",
    );
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await act(() => expect(result.current.moveDeck(shown[1].id, null, 0)).rejects.toContain('no'));
    await db.execute('DROP TRIGGER temp.refuse_order');
    // Guards: the optimistic order kept after the save failed.
    expect(result.current.decks).toEqual(shown);
    expect(result.current.error).toBe(
      'Die Deck-Zuordnung oder Reihenfolge konnte nicht gespeichert werden.',
    );
  });
});

import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { getDatabase, reopenDatabase } from '@/data/database';
import type { SubjectArea } from '@/decks/model';
import type { DeckSummary } from '@/overview/learningOverview';
import {
  loadLearningHubPreferences,
  sanitizeSelectedDecks,
  saveLearningHubPreferences,
  UNGROUPED_AREA_KEY,
  type LearningHubPreferences,
} from './hubPreferences';
import {
  areaFigures,
  buildLearningAreas,
  buildSessionStart,
  findCurrentArea,
  selectedDeckIdsOfArea,
} from './learningAreas';
import { useLearningHubData } from './useLearningHubData';

async function tableExists(): Promise<boolean> {
  const db = await getDatabase();
  const rows = await db.select<unknown[]>(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'learning_hub_preferences'",
  );
  return rows.length === 1;
}

async function storeJson(json: string): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE learning_hub_preferences SET selected_decks_json = ? WHERE id = 1', [
    json,
  ]);
}

describe('learning hub preferences', () => {
  it('are created on first use and kept across a reopen of the database', async () => {
    expect(await tableExists()).toBe(false);
    expect(await loadLearningHubPreferences()).toEqual({
      lastAreaKey: null,
      selectedDeckIdsByArea: {},
    });
    expect(await tableExists()).toBe(true);

    const chosen: LearningHubPreferences = {
      lastAreaKey: 'area-2',
      selectedDeckIdsByArea: { 'area-1': ['d2', 'd1'], 'area-2': [], [UNGROUPED_AREA_KEY]: ['u'] },
    };
    await saveLearningHubPreferences(chosen);
    await reopenDatabase();
    expect(await loadLearningHubPreferences()).toEqual(chosen);
  });

  it.each([
    { stored: 'not json', read: {} },
    { stored: 'null', read: {} },
    { stored: '["d1", "d2"]', read: {} },
    { stored: '42', read: {} },
    { stored: '{"__proto__": ["d1"]}', read: {} },
    { stored: '{"constructor": ["d1"], "prototype": ["d2"]}', read: {} },
    { stored: '{"a": "d1", "b": {"0": "d2"}}', read: {} },
    {
      stored: '{"a": ["d1", 7, "d2", "d1", null, "d3", "d2"], "b": []}',
      read: { a: ['d1', 'd2', 'd3'], b: [] },
    },
  ])('read $stored as $read', async ({ stored, read }) => {
    await loadLearningHubPreferences();
    await storeJson(stored);
    const loaded = await loadLearningHubPreferences();
    expect(loaded.selectedDeckIdsByArea).toEqual(read);
    // Guards: a "__proto__" entry that turned into the map's prototype.
    expect(Object.getPrototypeOf(loaded.selectedDeckIdsByArea)).toBe(Object.prototype);
    expect(sanitizeSelectedDecks(stored)).toEqual(read);
  });

  it('writes changes in their order, the second also when the first fails', async () => {
    const { result } = renderHook(() => useLearningHubData());
    await waitFor(() => expect(result.current.loading).toBe(false));
    const db = await getDatabase();
    await db.execute(
      `CREATE TEMP TRIGGER refuse_hub BEFORE UPDATE ON learning_hub_preferences
       WHEN NEW.last_area_key = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END`,
    );
    const failed = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      act(() => {
        result.current.updatePreferences({ lastAreaKey: 'first', selectedDeckIdsByArea: {} });
        result.current.updatePreferences({ lastAreaKey: 'refused', selectedDeckIdsByArea: {} });
        result.current.updatePreferences({
          lastAreaKey: 'third',
          selectedDeckIdsByArea: { third: ['d1'] },
        });
      });
      // The choice shows at once.
      expect(result.current.preferences?.lastAreaKey).toBe('third');
      await waitFor(() => expect(result.current.error).toBe(true));
      await waitFor(async () =>
        expect(await loadLearningHubPreferences()).toEqual({
          lastAreaKey: 'third',
          selectedDeckIdsByArea: { third: ['d1'] },
        }),
      );
      expect(failed).toHaveBeenCalledWith(
        '[KORVAN Dedod] Lern-Auswahl konnte nicht gespeichert werden:',
        expect.anything(),
      );
      // The next change clears the flag.
      act(() => result.current.updatePreferences({ lastAreaKey: 'x', selectedDeckIdsByArea: {} }));
      expect(result.current.error).toBe(false);
    } finally {
      await db.execute('DROP TRIGGER refuse_hub');
    }
  });
});

function deck(
  id: string,
  subjectAreaId: string | null,
  sortOrder: number,
  dueCount = 1,
  cardCount = 2,
): DeckSummary {
  return {
    id,
    name: id,
    description: '',
    cardCount,
    dueCount,
    nextDueAt: null,
    createdAt: '2026-01-01T00:00:00.000Z',
    subjectAreaId,
    sortOrder,
    coverPath: null,
    coverMimeType: null,
    coverOriginalName: null,
  };
}

const subject = (id: string): SubjectArea => ({
  id,
  name: `Area ${id}`,
  sortOrder: 0,
  createdAt: '2026-01-01T00:00:00.000Z',
});

describe('learning areas', () => {
  const decks = [
    deck('x2', 'x', 1),
    deck('Beta', 'x', 0),
    deck('alpha', 'x', 0, 0),
    deck('lost', 'deleted-area', 0),
    deck('loose', null, 0),
    deck('y1', 'y', 0, 0, 5),
  ];
  const areas = buildLearningAreas([subject('y'), subject('empty'), subject('x')], decks, 'None');

  it('groups by subject area in its order, drops empty ones, puts the rest last', () => {
    expect(areas.map((area) => [area.key, area.name, area.decks.map((d) => d.id)])).toEqual([
      ['y', 'Area y', ['y1']],
      ['x', 'Area x', ['alpha', 'Beta', 'x2']],
      [UNGROUPED_AREA_KEY, 'None', ['loose', 'lost']],
    ]);
  });

  it.each([
    { lastAreaKey: 'x', current: 'x' },
    { lastAreaKey: 'deleted-area', current: 'y' },
    { lastAreaKey: null, current: 'y' },
  ])('takes $current as current for the stored $lastAreaKey', ({ lastAreaKey, current }) => {
    expect(findCurrentArea(areas, lastAreaKey)?.key).toBe(current);
  });

  it.each<{ stored: Record<string, string[]>; chosen: string[]; why: string }>([
    { stored: {}, chosen: ['alpha', 'Beta', 'x2'], why: 'never chosen: all' },
    { stored: { x: [] }, chosen: [], why: 'an empty list: none' },
    { stored: { x: ['x2', 'gone', 'alpha'] }, chosen: ['alpha', 'x2'], why: 'area order' },
  ])('chooses $chosen ($why)', ({ stored, chosen }) => {
    const x = areas[1];
    expect(selectedDeckIdsOfArea(x, { lastAreaKey: 'x', selectedDeckIdsByArea: stored })).toEqual(
      chosen,
    );
  });

  it('starts only with chosen decks, and scheduled only with something due', () => {
    const x = areas[1];
    expect(areaFigures(x, ['alpha', 'x2'])).toEqual({ decks: 2, cards: 4, due: 1 });
    expect(buildSessionStart(x, [], 'practice')).toBeNull();
    expect(buildSessionStart(null, ['alpha'], 'practice')).toBeNull();
    expect(buildSessionStart(x, ['alpha'], 'scheduled')).toBeNull();
    expect(buildSessionStart(x, ['alpha'], 'practice')?.deck.id).toBe('alpha');
    expect(buildSessionStart(x, ['x2', 'alpha'], 'scheduled')).toEqual({
      deck: x.decks[0],
      deckIds: ['alpha', 'x2'],
      deckNamesById: { alpha: 'alpha', x2: 'x2' },
      subjectName: 'Area x',
      mode: 'scheduled',
    });
  });
});

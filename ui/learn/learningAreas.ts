// The hub's view of the decks: grouped into areas, the current area, its chosen decks, their
// figures and the start of a session.
import type { SubjectArea } from '@/decks/model';
import type { DeckSummary } from '@/overview/learningOverview';
import { UNGROUPED_AREA_KEY, type LearningHubPreferences } from './hubPreferences';
import type { StudyMode } from '@/study/useReviewSession';

export interface LearningArea {
  key: string;
  name: string;
  decks: DeckSummary[];
}

/** What the hub hands the page to start a session. */
export interface LearningSessionStart {
  deck: DeckSummary;
  deckIds: string[];
  deckNamesById: Record<string, string>;
  subjectName: string;
  mode: StudyMode;
}

export interface AreaFigures {
  decks: number;
  cards: number;
  due: number;
}

/**
 * One area per subject area that has decks, in the given order, then the decks without a
 * listed area; decks by their order, then by name.
 */
export function buildLearningAreas(
  subjects: readonly SubjectArea[],
  decks: readonly DeckSummary[],
  ungroupedName: string,
): LearningArea[] {
  const sorted = [...decks].sort(
    (a, b) => a.sortOrder - b.sortOrder || a.name.localeCompare(b.name),
  );
  const known = new Set(subjects.map((subject) => subject.id));
  const areas: LearningArea[] = subjects
    .map((subject) => ({
      key: subject.id,
      name: subject.name,
      decks: sorted.filter((deck) => deck.subjectAreaId === subject.id),
    }))
    .filter((area) => area.decks.length > 0);
  const ungrouped = sorted.filter(
    (deck) => deck.subjectAreaId === null || !known.has(deck.subjectAreaId),
  );
  if (ungrouped.length > 0) {
    areas.push({ key: UNGROUPED_AREA_KEY, name: ungroupedName, decks: ungrouped });
  }
  return areas;
}

export function findCurrentArea(
  areas: readonly LearningArea[],
  lastAreaKey: string | null,
): LearningArea | null {
  return areas.find((area) => area.key === lastAreaKey) ?? areas[0] ?? null;
}

/** The chosen decks' ids in area order; an area never chosen in has all of its decks chosen. */
export function selectedDeckIdsOfArea(
  area: LearningArea,
  preferences: LearningHubPreferences,
): string[] {
  const stored = Object.hasOwn(preferences.selectedDeckIdsByArea, area.key)
    ? preferences.selectedDeckIdsByArea[area.key]
    : undefined;
  if (!stored) return area.decks.map((deck) => deck.id);
  const chosen = new Set(stored);
  return area.decks.filter((deck) => chosen.has(deck.id)).map((deck) => deck.id);
}

/** The preferences with `deckIds` as the area's choice and the area as the last one. */
export function withAreaSelection(
  preferences: LearningHubPreferences,
  areaKey: string,
  deckIds: string[],
): LearningHubPreferences {
  return {
    lastAreaKey: areaKey,
    selectedDeckIdsByArea: { ...preferences.selectedDeckIdsByArea, [areaKey]: deckIds },
  };
}

export function areaFigures(area: LearningArea, selectedIds: readonly string[]): AreaFigures {
  const chosen = new Set(selectedIds);
  const decks = area.decks.filter((deck) => chosen.has(deck.id));
  return {
    decks: decks.length,
    cards: decks.reduce((sum, deck) => sum + deck.cardCount, 0),
    due: decks.reduce((sum, deck) => sum + deck.dueCount, 0),
  };
}

/** The start record, or null when there is nothing to start. */
export function buildSessionStart(
  area: LearningArea | null,
  selectedIds: readonly string[],
  mode: StudyMode,
): LearningSessionStart | null {
  if (!area) return null;
  const chosen = new Set(selectedIds);
  const decks = area.decks.filter((deck) => chosen.has(deck.id));
  if (decks.length === 0) return null;
  if (mode === 'scheduled' && areaFigures(area, selectedIds).due === 0) return null;
  return {
    deck: decks[0],
    deckIds: decks.map((deck) => deck.id),
    deckNamesById: Object.fromEntries(decks.map((deck) => [deck.id, deck.name])),
    subjectName: area.name,
    mode,
  };
}

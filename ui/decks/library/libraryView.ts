// What the deck library shows for a search: the visible sections in order, each with its decks.
import type { Deck, SubjectArea } from '../model';

/** Collapse key of the section of decks without a subject area. */
export const UNGROUPED_KEY = '__ungrouped__';

export interface LibrarySection {
  /** Null: the decks without a subject area (also those whose area is no longer listed). */
  area: SubjectArea | null;
  decks: Deck[];
}

export interface LibraryView {
  sections: LibrarySection[];
  /** A query is active and nothing at all matched. */
  noResults: boolean;
}

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function sortAreas(areas: readonly SubjectArea[]): SubjectArea[] {
  return [...areas].sort((a, b) => a.sortOrder - b.sortOrder || byText(a.createdAt, b.createdAt));
}

export function sortDecksForDisplay(decks: readonly Deck[]): Deck[] {
  return [...decks].sort((a, b) => a.sortOrder - b.sortOrder || byText(b.createdAt, a.createdAt));
}

/** The query a search text stands for; empty means no search. */
export function searchQuery(text: string, locale: string): string {
  return text.trim().toLocaleLowerCase(locale);
}

/**
 * Groups and filters. A deck whose area is not listed (deleted meanwhile) goes with the decks
 * without area, so that it can still be opened, moved and deleted.
 */
export function buildLibraryView(
  decks: readonly Deck[],
  areas: readonly SubjectArea[],
  query: string,
  locale: string,
  ungroupedLabel: string,
): LibraryView {
  const lower = (text: string) => text.toLocaleLowerCase(locale);
  const matches = (deck: Deck) =>
    lower(deck.name).includes(query) || lower(deck.description).includes(query);
  const sortedAreas = sortAreas(areas);
  const known = new Set(sortedAreas.map((area) => area.id));
  const ordered = sortDecksForDisplay(decks);
  const sections: LibrarySection[] = [];

  for (const area of sortedAreas) {
    const own = ordered.filter((deck) => deck.subjectAreaId === area.id);
    if (!query || lower(area.name).includes(query)) {
      sections.push({ area, decks: own });
      continue;
    }
    const matching = own.filter(matches);
    if (matching.length > 0) sections.push({ area, decks: matching });
  }

  const ungrouped = ordered.filter(
    (deck) => deck.subjectAreaId === null || !known.has(deck.subjectAreaId),
  );
  const ungroupedMatching = query ? ungrouped.filter(matches) : ungrouped;
  const ungroupedVisible =
    !query || lower(ungroupedLabel).includes(query) || ungroupedMatching.length > 0;
  const areaSectionShown = sections.length > 0;
  if (ungroupedVisible) sections.push({ area: null, decks: ungroupedMatching });

  return {
    sections,
    noResults: query !== '' && !areaSectionShown && ungroupedMatching.length === 0,
  };
}

/** How many deck cards the view shows: the decks of the open sections; a search opens all. */
export function shownDeckCount(
  view: LibraryView,
  searching: boolean,
  collapsed: ReadonlySet<string>,
): number {
  return view.sections.reduce(
    (sum, { area, decks }) =>
      searching || !collapsed.has(area?.id ?? UNGROUPED_KEY) ? sum + decks.length : sum,
    0,
  );
}

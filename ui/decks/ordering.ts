// The order decks and subject areas are shown in, and the pure reorder functions behind drag
// and drop: they answer the new numbering, which the repository then saves.
import type { Deck, SubjectArea } from './model';

function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Display order: position ascending, ties newest first. */
function sortDecks(decks: readonly Deck[]): Deck[] {
  return [...decks].sort(
    (a, b) => a.sortOrder - b.sortOrder || compareText(b.createdAt, a.createdAt),
  );
}

/** Display order: position ascending, ties oldest first. */
function sortSubjectAreas(areas: readonly SubjectArea[]): SubjectArea[] {
  return [...areas].sort(
    (a, b) => a.sortOrder - b.sortOrder || compareText(a.createdAt, b.createdAt),
  );
}

const clamp = (value: number, min: number, max: number): number =>
  Math.min(max, Math.max(min, value));

/**
 * Moves a deck to `targetIndex` of the target area's list (null: the decks without area) and
 * renumbers every area from 0, so that saving the answer writes the order of the whole table.
 * The answer keeps the input order of the list.
 */
export function reorderDecks(
  decks: readonly Deck[],
  draggedDeckId: string,
  targetAreaId: string | null,
  targetIndex: number,
): Deck[] {
  const dragged = decks.find((deck) => deck.id === draggedDeckId);
  if (!dragged) return [...decks];

  const ownList = sortDecks(decks.filter((deck) => deck.subjectAreaId === dragged.subjectAreaId));
  const oldIndex = ownList.findIndex((deck) => deck.id === draggedDeckId);
  const others = decks.filter((deck) => deck.id !== draggedDeckId);
  const targetList = sortDecks(others.filter((deck) => deck.subjectAreaId === targetAreaId));

  let index = targetIndex;
  if (dragged.subjectAreaId === targetAreaId && oldIndex < targetIndex) index -= 1;
  index = clamp(index, 0, targetList.length);
  targetList.splice(index, 0, { ...dragged, subjectAreaId: targetAreaId });

  const renumbered = new Map<string, Deck>();
  const areas = new Set<string | null>(others.map((deck) => deck.subjectAreaId));
  areas.add(targetAreaId);
  for (const area of areas) {
    const list =
      area === targetAreaId
        ? targetList
        : sortDecks(others.filter((deck) => deck.subjectAreaId === area));
    list.forEach((deck, position) => {
      renumbered.set(deck.id, { ...deck, subjectAreaId: area, sortOrder: position });
    });
  }
  return decks.map((deck) => renumbered.get(deck.id) ?? deck);
}

/** Moves an area to `targetIndex` and answers all areas in their new order, numbered from 0. */
export function reorderSubjectAreas(
  areas: readonly SubjectArea[],
  draggedAreaId: string,
  targetIndex: number,
): SubjectArea[] {
  const sorted = sortSubjectAreas(areas);
  const oldIndex = sorted.findIndex((area) => area.id === draggedAreaId);
  if (oldIndex < 0) return sorted;
  const [dragged] = sorted.splice(oldIndex, 1);
  const index = clamp(oldIndex < targetIndex ? targetIndex - 1 : targetIndex, 0, sorted.length);
  sorted.splice(index, 0, dragged);
  return sorted.map((area, position) => ({ ...area, sortOrder: position }));
}

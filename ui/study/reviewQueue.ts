// The order of one study session as plain data: the cards still to show, the learning cards
// waiting for their next step, and how a rating, a practice answer, an edit or a delete changes
// them. Every change answers a new queue.
import { isDueBy } from '@/data/reviewFigures';
import { State, type FsrsCard } from './scheduling';
import type { StudyCard } from './studyCards';

export interface ReviewQueue {
  /** The first entry is the current card. */
  readonly ready: readonly StudyCard[];
  /** Learning cards whose next step is not due yet, in the order they were added. */
  readonly waiting: readonly StudyCard[];
  /** Cards the session started with, less those deleted during it. */
  readonly total: number;
  /** Cards rated at least once, in the order of their first rating. */
  readonly reviewedIds: readonly string[];
}

/** The shuffle avoids the sibling keys of this many cards picked last. */
export const SIBLING_MEMORY = 2;
/** A learning card due within this time after its rating stays in the session. */
export const LEARNING_WINDOW_MS = 20 * 60_000;

export function createReviewQueue(cards: readonly StudyCard[]): ReviewQueue {
  return { ready: [...cards], waiting: [], total: cards.length, reviewedIds: [] };
}

export const EMPTY_QUEUE: ReviewQueue = createReviewQueue([]);

/** Cards of one note share a key. */
export function siblingKey(card: Pick<StudyCard, 'id' | 'noteId'>): string {
  return card.noteId ? `note:${card.noteId}` : `card:${card.id}`;
}

/**
 * A random order in which cards of one note do not follow each other closely while other notes
 * remain: each pick is uniform among the cards whose key is none of the last picks' keys, else
 * among those whose key differs from the last one, else among all.
 */
export function shuffleWithSiblingSpacing<T extends Pick<StudyCard, 'id' | 'noteId'>>(
  cards: readonly T[],
  random: () => number = Math.random,
): T[] {
  const remaining = [...cards];
  const result: T[] = [];
  const recent: string[] = [];
  while (remaining.length > 0) {
    const last = recent[recent.length - 1];
    const fresh: number[] = [];
    const notLast: number[] = [];
    remaining.forEach((card, position) => {
      const key = siblingKey(card);
      if (!recent.includes(key)) fresh.push(position);
      if (key !== last) notLast.push(position);
    });
    const candidates =
      fresh.length > 0 ? fresh : notLast.length > 0 ? notLast : remaining.map((_, i) => i);
    const count = candidates.length;
    const position = candidates[Math.min(count - 1, Math.floor(random() * count))] as number;
    const [picked] = remaining.splice(position, 1) as [T];
    result.push(picked);
    recent.push(siblingKey(picked));
    if (recent.length > SIBLING_MEMORY) recent.shift();
  }
  return result;
}

/**
 * A stored rating: the card takes its new state and stays in the session while it is in a
 * learning step due within the learning window (at the end of `ready` when already due, else
 * waiting); otherwise it is done.
 */
export function applyScheduledOutcome(
  queue: ReviewQueue,
  cardId: string,
  nextCard: FsrsCard,
  now: Date,
): ReviewQueue {
  // The rated card is nearly always the first: found at once, and the rest copied without a
  // call per card (a session over several decks holds tens of thousands).
  const index = queue.ready.findIndex((entry) => entry.id === cardId);
  const card = queue.ready[index];
  if (!card) return queue;
  const rated: StudyCard = { ...card, fsrsCard: nextCard };
  const ready = queue.ready.slice();
  ready.splice(index, 1);
  const waiting = queue.waiting.filter((entry) => entry.id !== cardId);
  const reviewedIds = queue.reviewedIds.includes(cardId)
    ? queue.reviewedIds
    : [...queue.reviewedIds, cardId];
  const due = nextCard.due.getTime();
  const learning = nextCard.state === State.Learning || nextCard.state === State.Relearning;
  if (learning && due <= now.getTime() + LEARNING_WINDOW_MS) {
    if (isDueBy(nextCard.due, now)) ready.push(rated);
    else waiting.push(rated);
  }
  return { ...queue, ready, waiting, reviewedIds };
}

/** Again puts the current card at the end; next is done with it. Nothing is stored. */
export function applyPracticeOutcome(queue: ReviewQueue, again: boolean): ReviewQueue {
  const [current, ...rest] = queue.ready;
  if (!current) return queue;
  return { ...queue, ready: again ? [...rest, current] : rest };
}

/** Waiting cards due by `now` move to the end of `ready`, in their waiting order. */
export function releaseDueCards(queue: ReviewQueue, now: Date): ReviewQueue {
  const due = queue.waiting.filter((card) => isDueBy(card.fsrsCard.due, now));
  if (due.length === 0) return queue;
  return {
    ...queue,
    ready: [...queue.ready, ...due],
    waiting: queue.waiting.filter((card) => !isDueBy(card.fsrsCard.due, now)),
  };
}

/** The waiting card due first; the one added first among equal due times. */
export function nextWaitingCard(queue: ReviewQueue): StudyCard | null {
  let next: StudyCard | null = null;
  for (const card of queue.waiting) {
    if (!next || card.fsrsCard.due.getTime() < next.fsrsCard.due.getTime()) next = card;
  }
  return next;
}

/** A deleted card leaves both lists and the count; an unknown id changes nothing. */
export function removeFromQueue(queue: ReviewQueue, cardId: string): ReviewQueue {
  const inQueue =
    queue.ready.some((card) => card.id === cardId) ||
    queue.waiting.some((card) => card.id === cardId);
  if (!inQueue) return queue;
  return {
    ready: queue.ready.filter((card) => card.id !== cardId),
    waiting: queue.waiting.filter((card) => card.id !== cardId),
    total: Math.max(0, queue.total - 1),
    reviewedIds: queue.reviewedIds.filter((id) => id !== cardId),
  };
}

/**
 * After an edit: every entry takes its reloaded card in place. An edit can delete cards (a
 * removed cloze gap or mask); those leave the queue as a deleted card does, or the session
 * would keep a card that no rating can be stored for.
 */
export function replaceReloadedCards(
  queue: ReviewQueue,
  reloaded: readonly StudyCard[],
): ReviewQueue {
  const byId = new Map(reloaded.map((card) => [card.id, card]));
  let next = queue;
  for (const card of [...queue.ready, ...queue.waiting]) {
    if (!byId.has(card.id)) next = removeFromQueue(next, card.id);
  }
  const replace = (card: StudyCard) => byId.get(card.id) ?? card;
  return { ...next, ready: next.ready.map(replace), waiting: next.waiting.map(replace) };
}

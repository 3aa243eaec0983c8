// What keeps the figures of a screen true while it stays open: it reloads when the program
// changes the collection or the window gains focus, and when the figures change by themselves —
// a card that is not due yet comes due (a learning card within minutes), or the local day ends.
// For the latter it sets one timer to that moment after each load, instead of polling.
import { useEffect } from 'react';
import { getDatabase } from '@/data/database';
import { dueByNowSql } from '@/data/reviewFigures';
import { listenCollectionChanged } from '@/data/windowEvents';

const DAY_MS = 86_400_000;
/** setTimeout takes at most a signed 32-bit delay; a later moment is looked at again then. */
const LONGEST_DELAY_MS = 2_147_483_647;
/** Due is compared by whole seconds (datetime()); a moment later the second has begun. */
const SLACK_MS = 100;

/**
 * The earliest due time after now, as the due counts compare it: datetime() of the text, to the
 * second. The two days' margin below now lets a time written with an offset still be seen.
 */
const NEXT_DUE_SQL = `SELECT datetime(next_review_at) AS due FROM cards
  WHERE next_review_at >= ? AND NOT (${dueByNowSql()})
  ORDER BY next_review_at ASC LIMIT 1`;

/** The moment (ms) the next card comes due, or null when none is waiting. */
export async function loadNextDueAt(now: Date = new Date()): Promise<number | null> {
  const db = await getDatabase();
  const earlier = new Date(now.getTime() - 2 * DAY_MS).toISOString().slice(0, 10);
  const [row] = await db.select<Array<{ due: string | null }>>(NEXT_DUE_SQL, [earlier]);
  if (!row?.due) return null;
  const at = Date.parse(`${row.due.replace(' ', 'T')}Z`);
  return Number.isFinite(at) ? at : null;
}

/** The next moment the figures change: the next due time or the next local midnight. */
export function nextFigureChange(nextDueAt: number | null, now: Date = new Date()): number {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime();
  return nextDueAt === null ? midnight : Math.min(nextDueAt, midnight);
}

/** The timer's delay to `at`, never negative and within what setTimeout takes. */
export function delayUntil(at: number, now: number = Date.now()): number {
  return Math.min(Math.max(at - now + SLACK_MS, 0), LONGEST_DELAY_MS);
}

/**
 * A study session stores a review with every rating, often several a second, and the figures'
 * queries share the page's one connection with the session's next write. So after reviews the
 * figures reload once the ratings pause for `REVIEW_PAUSE_MS`, and while they go on, at the
 * latest `REVIEW_MAX_WAIT_MS` after the first review not yet shown; either way only once the
 * frame after it is painted (the next card comes first), and not at all when another review
 * came meanwhile (it asks again).
 */
export const REVIEW_PAUSE_MS = 400;
export const REVIEW_MAX_WAIT_MS = 2000;

export interface CoalescedRun {
  /** Asks for a run once the requests pause (or the longest wait is over). */
  request: () => void;
  /** Runs now; a pending request is answered by it. */
  runNow: () => void;
  /** Drops a pending request. */
  cancel: () => void;
}

/** Calls `then` once the next frame has been painted; the result cancels the call. */
function afterNextPaint(then: () => void): () => void {
  let timer: number | undefined;
  const frame = window.requestAnimationFrame(() => {
    // The frame is painted after its callbacks; a task queued from one runs after the paint.
    timer = window.setTimeout(then, 0);
  });
  return () => {
    window.cancelAnimationFrame(frame);
    window.clearTimeout(timer);
  };
}

/**
 * One run of `run` for a burst of requests: after a pause, or the longest wait, from the first;
 * then after the next paint, unless a newer request came first.
 */
export function coalesceRuns(
  run: () => void,
  pauseMs: number = REVIEW_PAUSE_MS,
  maxWaitMs: number = REVIEW_MAX_WAIT_MS,
): CoalescedRun {
  let timer: number | undefined;
  let cancelPaint: (() => void) | undefined;
  let firstAt: number | null = null;
  const cancel = () => {
    window.clearTimeout(timer);
    timer = undefined;
    cancelPaint?.();
    cancelPaint = undefined;
    firstAt = null;
  };
  const runNow = () => {
    cancel();
    run();
  };
  const runAfterPaint = () => {
    timer = undefined;
    cancelPaint = afterNextPaint(runNow);
  };
  const request = () => {
    const now = Date.now();
    firstAt ??= now;
    window.clearTimeout(timer);
    // A run waiting for its paint is superseded: this request brings its own.
    cancelPaint?.();
    cancelPaint = undefined;
    timer = window.setTimeout(
      runAfterPaint,
      Math.max(0, Math.min(pauseMs, firstAt + maxWaitMs - now)),
    );
  };
  return { request, runNow, cancel };
}

/**
 * Runs `reload` on every change the program makes to the collection and when the window gains
 * focus; after stored reviews once they pause (see `REVIEW_PAUSE_MS`), unless `coalesceReviews`
 * is false.
 */
export function useReloadOnChanges(
  reload: () => unknown,
  { coalesceReviews = true }: { coalesceReviews?: boolean } = {},
): void {
  useEffect(() => {
    const runs = coalesceRuns(() => void reload());
    const stop = listenCollectionChanged(runs.runNow, coalesceReviews ? runs.request : runs.runNow);
    window.addEventListener('focus', runs.runNow);
    return () => {
      stop();
      runs.cancel();
      window.removeEventListener('focus', runs.runNow);
    };
  }, [reload, coalesceReviews]);
}

/**
 * Runs `refresh` when the next card comes due or the day ends. `loadedAt` is the time of the
 * screen's last load (0 before the first): each load sets the timer anew.
 */
export function useRefreshWhenDue(refresh: () => unknown, loadedAt: number): void {
  useEffect(() => {
    if (loadedAt === 0) return;
    let live = true;
    let timer: number | undefined;
    loadNextDueAt()
      .then((due) => {
        if (live)
          timer = window.setTimeout(() => void refresh(), delayUntil(nextFigureChange(due)));
      })
      .catch((error: unknown) => {
        console.error('[KORVAN Dedod] The next due time could not be read:', error);
      });
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, [refresh, loadedAt]);
}

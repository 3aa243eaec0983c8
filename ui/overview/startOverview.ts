// The overview asked for by the start, before the dashboard's code has loaded: a returning start
// opens on the dashboard, and its figures are the slowest part of that first screen. The first
// load of the overview takes the answer instead of asking again; once it has come, the dashboard
// shows it from its first render.
import { listenCollectionChanged } from '@/data/windowEvents';
import type { AppSettings } from '@/settings/settings';
import type { LearningOverview } from './learningOverview';
import { loadLearningOverview } from './overviewQueries';

let ahead: Promise<LearningOverview> | null = null;
// The answer of `ahead` once it has come.
let arrived: LearningOverview | null = null;
let settled: Promise<void> = Promise.resolve();
let stopListening: (() => void) | null = null;

/** Sends the overview's queries now; `settings` is the start's own read of them. */
export function loadOverviewAhead(settings: Promise<AppSettings>): void {
  dropOverviewAhead();
  const pending = loadLearningOverview(settings);
  // A failure is shown by the load that takes it; untaken, it is nobody's to report.
  pending.catch(() => undefined);
  ahead = pending;
  settled = pending.then(
    (overview) => {
      if (ahead === pending) arrived = overview;
    },
    () => undefined,
  );
  // A change to the collection makes the answer old before anyone took it.
  stopListening = listenCollectionChanged(dropOverviewAhead);
}

/** Forgets the answer (the start shows no dashboard, or it has become old). */
export function dropOverviewAhead(): void {
  ahead = null;
  arrived = null;
  stopListening?.();
  stopListening = null;
}

/** The answer asked for ahead, once; null when there is none. */
export function takeOverviewAhead(): Promise<LearningOverview> | null {
  const pending = ahead;
  dropOverviewAhead();
  return pending;
}

/** The answer asked for ahead once it has come (left in place: a render may ask twice); else null. */
export function arrivedOverviewAhead(): LearningOverview | null {
  return arrived;
}

/**
 * Settles once the answer asked for ahead has come or failed, or `longestMs` have passed; at once
 * when none is asked for.
 */
export function overviewAheadSettled(longestMs: number): Promise<void> {
  if (!ahead) return Promise.resolve();
  return Promise.race([
    settled,
    new Promise<void>((resolve) => {
      window.setTimeout(resolve, longestMs);
    }),
  ]);
}

import { useCallback, useEffect, useRef, useState } from 'react';
import type { LearningOverview } from './learningOverview';
import { useRefreshWhenDue, useReloadOnChanges } from '@/data/liveFigures';
import { loadLearningOverview } from './overviewQueries';
import { arrivedOverviewAhead, takeOverviewAhead } from './startOverview';

export interface LearningOverviewState {
  /** The last record loaded; kept during a reload and after a failed one. */
  overview: LearningOverview | null;
  loading: boolean;
  error: string | null;
  refresh: () => Promise<void>;
}

const DEFAULT_ERROR = 'Die Lerndaten konnten nicht geladen werden.';

/**
 * The learning overview, loaded on mount and again whenever the collection changes (a saved
 * review, an edit, an import, a restore), the window gains focus, a card comes due or the day
 * ends. `errorMessage` is what `error` says after a failed load (callers pass it translated,
 * so a language change loads once more). While `paused` (a session runs on top of the screen),
 * those triggers only mark it stale, and it loads once when the pause ends: its queries would
 * otherwise hold the connection after every rating, in front of the session's next write.
 */
export function useLearningOverview(
  errorMessage: string = DEFAULT_ERROR,
  paused = false,
): LearningOverviewState {
  // The start's overview, when it came before the first render: shown in it, not a frame later.
  const [arrived] = useState(arrivedOverviewAhead);
  const [overview, setOverview] = useState<LearningOverview | null>(arrived);
  const [loading, setLoading] = useState(arrived === null);
  const [error, setError] = useState<string | null>(null);
  const [loadedAt, setLoadedAt] = useState(() => (arrived ? Date.now() : 0));
  const pausedRef = useRef(paused);
  const stale = useRef(false);
  const showsArrived = useRef(arrived !== null);

  const refresh = useCallback(async () => {
    stale.current = false;
    setLoading(true);
    setError(null);
    try {
      setOverview(await (takeOverviewAhead() ?? loadLearningOverview()));
    } catch (caught) {
      console.error(caught);
      setError(errorMessage);
    } finally {
      setLoading(false);
      setLoadedAt(Date.now());
    }
  }, [errorMessage]);

  useEffect(() => {
    if (showsArrived.current) {
      showsArrived.current = false;
      // Still the start's answer (a change to the collection would have dropped it): taken.
      if (takeOverviewAhead()) return;
    }
    void refresh();
  }, [refresh]);
  const reloadUnlessPaused = useCallback(() => {
    if (pausedRef.current) stale.current = true;
    else void refresh();
  }, [refresh]);
  // Reviews come only from a session on top, where they just mark the overview stale: no query
  // to hold back, and the session's end finds the mark at once.
  useReloadOnChanges(reloadUnlessPaused, { coalesceReviews: false });
  useRefreshWhenDue(reloadUnlessPaused, loadedAt);

  useEffect(() => {
    pausedRef.current = paused;
    if (!paused && stale.current) void refresh();
  }, [paused, refresh]);

  return { overview, loading, error, refresh };
}

import { useCallback, useEffect, useState } from 'react';
import type { LearningOverview } from './learningOverview';
import { useRefreshWhenDue, useReloadOnChanges } from './liveFigures';
import { loadLearningOverview } from './overviewQueries';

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
 * so a language change loads once more).
 */
export function useLearningOverview(errorMessage: string = DEFAULT_ERROR): LearningOverviewState {
  const [overview, setOverview] = useState<LearningOverview | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [loadedAt, setLoadedAt] = useState(0);

  const refresh = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      setOverview(await loadLearningOverview());
    } catch (caught) {
      console.error(caught);
      setError(errorMessage);
    } finally {
      setLoading(false);
      setLoadedAt(Date.now());
    }
  }, [errorMessage]);

  useEffect(() => {
    void refresh();
  }, [refresh]);
  useReloadOnChanges(refresh);
  useRefreshWhenDue(refresh, loadedAt);

  return { overview, loading, error, refresh };
}

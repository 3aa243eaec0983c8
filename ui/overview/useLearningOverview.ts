import { useCallback, useEffect, useState } from 'react';
import { CONTENT_CHANGED, listenWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import type { LearningOverview } from './learningOverview';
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
 * The learning overview, loaded on mount and again whenever content changes or a review is
 * saved. `errorMessage` is what `error` says after a failed load (callers pass it translated,
 * so a language change loads once more).
 */
export function useLearningOverview(errorMessage: string = DEFAULT_ERROR): LearningOverviewState {
  const [overview, setOverview] = useState<LearningOverview | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);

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
    }
  }, [errorMessage]);

  useEffect(() => {
    void refresh();
    const reload = () => void refresh();
    const stopContent = listenWindowEvent(CONTENT_CHANGED, reload);
    const stopReviews = listenWindowEvent(REVIEW_SAVED, reload);
    return () => {
      stopContent();
      stopReviews();
    };
  }, [refresh]);

  return { overview, loading, error, refresh };
}

import { useCallback, useEffect, useRef, useState } from 'react';
import { listenWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import { useI18n } from '@/i18n/I18nProvider';
import {
  loadStatistics,
  type StatisticsInsights,
  type StatisticsOverview,
} from './statisticsQueries';

export interface StatisticsState {
  overview: StatisticsOverview | null;
  insights: StatisticsInsights | null;
  loading: boolean;
  error: string | null;
  refresh: () => Promise<void>;
}

/** Loads when shown, after every stored rating and when the language changes. */
export function useStatistics(): StatisticsState {
  const { locale, t } = useI18n();
  const [overview, setOverview] = useState<StatisticsOverview | null>(null);
  const [insights, setInsights] = useState<StatisticsInsights | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const mounted = useRef(true);
  // A later load wins over an earlier one that finishes after it.
  const generation = useRef(0);

  const refresh = useCallback(async () => {
    const current = ++generation.current;
    setLoading(true);
    try {
      const next = await loadStatistics(locale, t('statistics.forecast.today'));
      if (!mounted.current || current !== generation.current) return;
      setOverview(next.overview);
      setInsights(next.insights);
      setError(null);
    } catch (failure) {
      console.error('[KORVAN Dedod] Statistics could not be loaded:', failure);
      if (!mounted.current || current !== generation.current) return;
      setError(t('statistics.errors.load'));
    } finally {
      if (mounted.current && current === generation.current) setLoading(false);
    }
  }, [locale, t]);

  useEffect(() => {
    mounted.current = true;
    void refresh();
    const stop = listenWindowEvent(REVIEW_SAVED, () => void refresh());
    return () => {
      stop();
      mounted.current = false;
    };
  }, [refresh]);

  return { overview, insights, loading, error, refresh };
}

import { useCallback, useEffect, useRef, useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { useRefreshWhenDue, useReloadOnChanges } from '@/overview/liveFigures';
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

/**
 * Loads when shown, when the language changes, after every change the program makes to the
 * collection (a rating, an edit, an import, a restore), on focus, and when a card comes due.
 */
export function useStatistics(): StatisticsState {
  const { locale, t } = useI18n();
  const [overview, setOverview] = useState<StatisticsOverview | null>(null);
  const [insights, setInsights] = useState<StatisticsInsights | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [loadedAt, setLoadedAt] = useState(0);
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
      if (mounted.current && current === generation.current) {
        setLoading(false);
        setLoadedAt(Date.now());
      }
    }
  }, [locale, t]);

  useEffect(() => {
    mounted.current = true;
    void refresh();
    return () => {
      mounted.current = false;
    };
  }, [refresh]);
  useReloadOnChanges(refresh);
  useRefreshWhenDue(refresh, loadedAt);

  return { overview, insights, loading, error, refresh };
}

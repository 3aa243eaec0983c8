// The right panel's state hooks: each card loads on its own triggers and keeps what it had
// when a load fails.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { CONTENT_CHANGED, listenWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import {
  buildMonthCells,
  loadCalendarMonth,
  loadUpcomingCards,
  loadWeeklyProgress,
  type CalendarDay,
  type CalendarMonth,
  type ProgressDay,
  type UpcomingCard,
} from './panelQueries';

/** Loads on mount and when the window gains focus; saved ratings show at the next focus. */
export function useWeeklyProgress(): { data: ProgressDay[]; loading: boolean } {
  const [data, setData] = useState<ProgressDay[]>([]);
  const [loading, setLoading] = useState(true);
  useEffect(() => {
    let mounted = true;
    const load = async () => {
      try {
        const days = await loadWeeklyProgress();
        if (mounted) setData(days);
      } catch (error) {
        console.error('[KORVAN Dedod] Weekly learning progress could not be loaded:', error);
      } finally {
        if (mounted) setLoading(false);
      }
    };
    void load();
    const onFocus = () => void load();
    window.addEventListener('focus', onFocus);
    return () => {
      mounted = false;
      window.removeEventListener('focus', onFocus);
    };
  }, []);
  return { data, loading };
}

export interface UpcomingCardsState {
  cards: UpcomingCard[];
  loading: boolean;
  /** When the list was last loaded: the reference of its "in …" texts. */
  loadedAt: number;
}

const PANEL_CARD_LIMIT = 4;

export function useUpcomingCards(): UpcomingCardsState {
  const [state, setState] = useState<UpcomingCardsState>({
    cards: [],
    loading: true,
    loadedAt: 0,
  });
  useEffect(() => {
    let mounted = true;
    const load = async () => {
      try {
        const cards = await loadUpcomingCards(PANEL_CARD_LIMIT);
        if (mounted) setState({ cards, loading: false, loadedAt: Date.now() });
      } catch (error) {
        console.error('[KORVAN Dedod] Could not load due cards:', error);
        if (mounted) setState((previous) => ({ ...previous, loading: false }));
      }
    };
    void load();
    const stopReview = listenWindowEvent(REVIEW_SAVED, () => void load());
    const stopContent = listenWindowEvent(CONTENT_CHANGED, () => void load());
    return () => {
      mounted = false;
      stopReview();
      stopContent();
    };
  }, []);
  return state;
}

export interface StudyCalendarState {
  today: Date;
  year: number;
  monthIndex: number;
  cells: Array<number | null>;
  activityMap: Map<string, CalendarDay>;
  streakDates: Set<string>;
  loading: boolean;
  isCurrentMonth: boolean;
  changeMonth: (delta: number) => void;
  goToToday: () => void;
}

const EMPTY_MONTH: CalendarMonth = { activity: [], currentStreak: 0, streakDates: [] };

export function useStudyCalendar(): StudyCalendarState {
  const today = new Date();
  const [shown, setShown] = useState(() => new Date(today.getFullYear(), today.getMonth(), 1));
  const [month, setMonth] = useState<CalendarMonth>(EMPTY_MONTH);
  const [loading, setLoading] = useState(true);
  const year = shown.getFullYear();
  const monthIndex = shown.getMonth();

  useEffect(() => {
    let mounted = true;
    const load = async () => {
      setLoading(true);
      try {
        const next = await loadCalendarMonth(year, monthIndex);
        if (mounted) setMonth(next);
      } catch (error) {
        console.error('[KORVAN Dedod] Study calendar could not be loaded:', error);
      } finally {
        if (mounted) setLoading(false);
      }
    };
    void load();
    const stop = listenWindowEvent(REVIEW_SAVED, () => void load());
    return () => {
      mounted = false;
      stop();
    };
  }, [year, monthIndex]);

  const changeMonth = useCallback((delta: number) => {
    setShown((current) => new Date(current.getFullYear(), current.getMonth() + delta, 1));
  }, []);
  const goToToday = useCallback(() => {
    const now = new Date();
    setShown(new Date(now.getFullYear(), now.getMonth(), 1));
  }, []);

  const cells = useMemo(() => buildMonthCells(year, monthIndex), [year, monthIndex]);
  const activityMap = useMemo(
    () => new Map(month.activity.map((day) => [day.date, day])),
    [month.activity],
  );
  const streakDates = useMemo(() => new Set(month.streakDates), [month.streakDates]);

  return {
    today,
    year,
    monthIndex,
    cells,
    activityMap,
    streakDates,
    loading,
    isCurrentMonth: year === today.getFullYear() && monthIndex === today.getMonth(),
    changeMonth,
    goToToday,
  };
}

// The right panel's state hooks: each card loads on mount, after every change the program
// makes to the collection and when the window gains focus, and keeps what it had when a load
// fails.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useReloadOnChanges } from '@/overview/liveFigures';
import { nextDueLabelChange } from './dueLabels';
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

/** True while the component that called it is mounted. */
function useMounted(): { current: boolean } {
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return mounted;
}

export function useWeeklyProgress(): { data: ProgressDay[]; loading: boolean } {
  const [data, setData] = useState<ProgressDay[]>([]);
  const [loading, setLoading] = useState(true);
  const mounted = useMounted();
  const load = useCallback(async () => {
    try {
      const days = await loadWeeklyProgress();
      if (mounted.current) setData(days);
    } catch (error) {
      console.error('[KORVAN Dedod] Weekly learning progress could not be loaded:', error);
    } finally {
      if (mounted.current) setLoading(false);
    }
  }, [mounted]);
  useEffect(() => {
    void load();
  }, [load]);
  useReloadOnChanges(load);
  return { data, loading };
}

export interface UpcomingCardsState {
  cards: UpcomingCard[];
  loading: boolean;
  /** The time the dots and the "in …" texts are shown against; moves on as they change. */
  now: number;
}

const PANEL_CARD_LIMIT = 4;

export function useUpcomingCards(): UpcomingCardsState {
  const [cards, setCards] = useState<UpcomingCard[]>([]);
  const [loading, setLoading] = useState(true);
  const [now, setNow] = useState(() => Date.now());
  const mounted = useMounted();
  const load = useCallback(async () => {
    try {
      const next = await loadUpcomingCards(PANEL_CARD_LIMIT);
      if (!mounted.current) return;
      setCards(next);
      setNow(Date.now());
    } catch (error) {
      console.error('[KORVAN Dedod] Could not load due cards:', error);
    } finally {
      if (mounted.current) setLoading(false);
    }
  }, [mounted]);
  useEffect(() => {
    void load();
  }, [load]);
  useReloadOnChanges(load);

  // One timer to the next minute at which a dot or a text changes; a card coming due keeps its
  // place in the list, so the clock moves on without a reload.
  useEffect(() => {
    const changes = cards
      .map((card) => nextDueLabelChange(card.dueAt, now))
      .filter((at): at is number => at !== null);
    if (changes.length === 0) return;
    const at = Math.min(...changes);
    const timer = window.setTimeout(() => setNow(Math.max(Date.now(), at)), at - Date.now());
    return () => window.clearTimeout(timer);
  }, [cards, now]);

  return { cards, loading, now };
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

  const mounted = useMounted();
  // Only the latest load may fill the month (a change of month can overtake a reload).
  const loadRun = useRef(0);
  const load = useCallback(async () => {
    const run = ++loadRun.current;
    try {
      const next = await loadCalendarMonth(year, monthIndex);
      if (mounted.current && run === loadRun.current) setMonth(next);
    } catch (error) {
      console.error('[KORVAN Dedod] Study calendar could not be loaded:', error);
    } finally {
      if (mounted.current && run === loadRun.current) setLoading(false);
    }
  }, [mounted, year, monthIndex]);
  // Dimmed while another month loads; a reload of the same month (a rating, focus) is silent.
  useEffect(() => {
    setLoading(true);
    void load();
  }, [load]);
  useReloadOnChanges(load);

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

// The right panel's state hooks: each card loads on mount (at the start, once the first screen
// has painted: the panel's queries would queue on the one connection in front of that screen's),
// after every change the program makes to the collection and when the window gains focus, and
// keeps what it had when a load fails.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { afterFirstScreen } from '@/data/firstScreen';
import { useReloadOnChanges } from '@/data/liveFigures';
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

/**
 * Loads may overlap (an event and a focus at once): each one calls `begin()` and may keep its
 * result only while the check it got holds, that is while it is the latest load of a mounted
 * component.
 */
function useLatestLoad(): () => () => boolean {
  const mounted = useRef(false);
  const latest = useRef(0);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return useCallback(() => {
    const run = ++latest.current;
    return () => mounted.current && run === latest.current;
  }, []);
}

/**
 * Loads with `fetch` on mount, again whenever `fetch` changes (loading meanwhile) and after
 * every change or focus (silently); `keep` takes the result of the latest load. A failed load
 * is logged with `failure` and keeps what was shown.
 */
function usePanelLoad<T>(
  fetch: () => Promise<T>,
  keep: (value: T) => void,
  failure: string,
): boolean {
  const [loading, setLoading] = useState(true);
  const begin = useLatestLoad();
  const load = useCallback(async () => {
    const current = begin();
    try {
      await afterFirstScreen();
      const value = await fetch();
      if (current()) keep(value);
    } catch (error) {
      console.error(`[KORVAN Dedod] ${failure}`, error);
    } finally {
      if (current()) setLoading(false);
    }
  }, [begin, fetch, keep, failure]);
  useEffect(() => {
    setLoading(true);
    void load();
  }, [load]);
  useReloadOnChanges(load);
  return loading;
}

export function useWeeklyProgress(): { data: ProgressDay[]; loading: boolean } {
  const [data, setData] = useState<ProgressDay[]>([]);
  const loading = usePanelLoad(
    loadWeeklyProgress,
    setData,
    'Weekly learning progress could not be loaded:',
  );
  return { data, loading };
}

export interface UpcomingCardsState {
  cards: UpcomingCard[];
  loading: boolean;
  /** The time the dots and the "in …" texts are shown against; moves on as they change. */
  now: number;
}

const PANEL_CARD_LIMIT = 4;
const loadUpcoming = () => loadUpcomingCards(PANEL_CARD_LIMIT);

export function useUpcomingCards(): UpcomingCardsState {
  const [cards, setCards] = useState<UpcomingCard[]>([]);
  const [now, setNow] = useState(() => Date.now());
  const keep = useCallback((next: UpcomingCard[]) => {
    setCards(next);
    setNow(Date.now());
  }, []);
  const loading = usePanelLoad(loadUpcoming, keep, 'Could not load due cards:');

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
  const year = shown.getFullYear();
  const monthIndex = shown.getMonth();

  // Only the latest load may fill the month (a change of month can overtake a reload); dimmed
  // while another month loads, while a reload of the same month (a rating, focus) is silent.
  const fetchMonth = useCallback(() => loadCalendarMonth(year, monthIndex), [year, monthIndex]);
  const loading = usePanelLoad(fetchMonth, setMonth, 'Study calendar could not be loaded:');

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

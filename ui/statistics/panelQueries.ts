// Read-only queries of the right panel: the last seven days' accuracy, the cards due next and
// one month of the study calendar.
//
// The panel shares the page's connection with the screen beside it, so its queries keep off the
// reviews: the counts per local day come from the reviews' quarter hours (data/reviewCounts.ts),
// a range two days wider on each side than the local days asked for, each day then checked
// exactly.
import { accuracyPercent, dueByNowSql } from '@/data/reviewFigures';
import { getDatabase } from '@/data/database';
import { REVIEW_DAYS_SQL } from '@/data/reviewDays';
import { DAILY_REVIEWS_BETWEEN_SQL, DAILY_REVIEWS_SINCE_SQL } from '@/data/reviewCounts';
import { addLocalDays, computeStreak, toLocalDateKey } from '@/data/reviewDays';

export interface ProgressDay {
  key: string;
  label: string;
  /** Whole percent of reviews rated Good or Easy; null on a day without reviews. */
  accuracy: number | null;
  reviews: number;
}

export interface UpcomingCard {
  id: string;
  deckId: string;
  deckName: string;
  front: string;
  dueAt: string | null;
}

export interface CalendarDay {
  date: string;
  reviews: number;
}

export interface CalendarMonth {
  activity: CalendarDay[];
  currentStreak: number;
  streakDates: string[];
}

/** The short weekday name of `date` in `locale`, without its first ".". */
export function shortWeekday(date: Date, locale: string): string {
  return new Intl.DateTimeFormat(locale, { weekday: 'short' }).format(date).replace('.', '');
}

/** The chart follows the document's language: English only when `lang` is exactly "en". */
function chartLocale(): string {
  return document.documentElement.lang === 'en' ? 'en-US' : 'de-DE';
}

/** Today and the six days before, oldest first, without reviews. */
export function buildWeekDays(now: Date = new Date()): ProgressDay[] {
  const locale = chartLocale();
  return [6, 5, 4, 3, 2, 1, 0].map((back) => {
    const day = addLocalDays(now, -back);
    return {
      key: toLocalDateKey(day),
      label: shortWeekday(day, locale),
      accuracy: null,
      reviews: 0,
    };
  });
}

/** A UTC day text `days` local days from `date`; as text it sorts before that day's times. */
const dayText = (date: Date, days: number): string =>
  addLocalDays(date, days).toISOString().slice(0, 10);

interface ProgressRow {
  review_date: string;
  total: number;
  successful: number;
}

export async function loadWeeklyProgress(): Promise<ProgressDay[]> {
  const db = await getDatabase();
  const now = new Date();
  const rows = await db.select<ProgressRow[]>(DAILY_REVIEWS_SINCE_SQL, [
    dayText(now, -8),
    toLocalDateKey(addLocalDays(now, -6)),
  ]);
  const byDay = new Map(rows.map((row) => [row.review_date, row]));
  return buildWeekDays().map((day) => {
    const row = byDay.get(day.key);
    const total = Number(row?.total ?? 0);
    if (!row || total === 0) return day;
    return {
      ...day,
      reviews: total,
      accuracy: accuracyPercent({ successful: Number(row.successful), total }),
    };
  });
}

interface UpcomingRow {
  id: string;
  deck_id: string;
  deck_name: string;
  front: string;
  next_review_at: string | null;
}

/**
 * Each group of the list in the order it is listed in, as one ordered index scan that stops at
 * the limit: never-scheduled cards along (next_review_at, created_at), overdue and future ones
 * along next_review_at. The text bounds two days around now only narrow the scans (a time
 * written with an offset of up to ±14 hours still falls inside); `datetime` decides the group.
 * CROSS JOIN keeps the cards' scan outermost, so the limit counts cards whose deck exists.
 */
const UPCOMING_SQL = `SELECT id, deck_id, deck_name, front, next_review_at FROM (
    SELECT * FROM (SELECT 0 AS bucket, cards.created_at AS sort_key, cards.id, cards.deck_id,
        decks.name AS deck_name, cards.front, cards.next_review_at
      FROM cards CROSS JOIN decks ON decks.id = cards.deck_id
      WHERE cards.next_review_at IS NULL
      ORDER BY cards.created_at LIMIT $1)
    UNION ALL
    SELECT * FROM (SELECT 1, cards.next_review_at, cards.id, cards.deck_id, decks.name,
        cards.front, cards.next_review_at
      FROM cards CROSS JOIN decks ON decks.id = cards.deck_id
      WHERE cards.next_review_at < $2 AND ${dueByNowSql('cards.next_review_at')}
      ORDER BY cards.next_review_at LIMIT $1)
    UNION ALL
    SELECT * FROM (SELECT 2, cards.next_review_at, cards.id, cards.deck_id, decks.name,
        cards.front, cards.next_review_at
      FROM cards CROSS JOIN decks ON decks.id = cards.deck_id
      WHERE cards.next_review_at >= $3
        AND NOT coalesce(${dueByNowSql('cards.next_review_at')}, 0)
      ORDER BY cards.next_review_at LIMIT $1)
  )
  ORDER BY bucket, sort_key
  LIMIT $1`;

/** The "next due" statement and its values at `now` (the benchmark runs it in the shell too). */
export function upcomingCardsStatement(
  limit: number,
  now: Date = new Date(),
): { sql: string; values: unknown[] } {
  return { sql: UPCOMING_SQL, values: [limit, dayText(now, 2), dayText(now, -2)] };
}

/** Never-scheduled cards first (oldest first), then overdue ones, then the nearest future ones. */
export async function loadUpcomingCards(limit = 5): Promise<UpcomingCard[]> {
  const db = await getDatabase();
  const { sql, values } = upcomingCardsStatement(limit);
  const rows = await db.select<UpcomingRow[]>(sql, values);
  return rows.map((row) => ({
    id: row.id,
    deckId: row.deck_id,
    deckName: row.deck_name,
    front: row.front,
    dueAt: row.next_review_at,
  }));
}

interface ActivityRow {
  review_date: string;
  review_count: number;
}

/** The days of one month with reviews, and the current streak (which ignores the month). */
export async function loadCalendarMonth(
  year: number,
  monthIndex: number,
  now: Date = new Date(),
): Promise<CalendarMonth> {
  const lastDay = new Date(year, monthIndex + 1, 0).getDate();
  const first = toLocalDateKey(new Date(year, monthIndex, 1));
  const last = toLocalDateKey(new Date(year, monthIndex, lastDay));
  const db = await getDatabase();
  const [activity, days] = await Promise.all([
    db.select<ActivityRow[]>(DAILY_REVIEWS_BETWEEN_SQL, [
      dayText(new Date(year, monthIndex, 1), -2),
      dayText(new Date(year, monthIndex + 1, 1), 2),
      first,
      last,
    ]),
    db.select<Array<{ review_date: string }>>(REVIEW_DAYS_SQL),
  ]);
  const streak = computeStreak(
    days.map((row) => row.review_date),
    now,
  );
  return {
    activity: activity.map((row) => ({ date: row.review_date, reviews: Number(row.review_count) })),
    currentStreak: streak.count,
    streakDates: streak.dates,
  };
}

/** Leading blanks (Monday first), the day numbers, then blanks to fill the last week. */
export function buildMonthCells(year: number, monthIndex: number): Array<number | null> {
  const offset = (new Date(year, monthIndex, 1).getDay() + 6) % 7;
  const lastDay = new Date(year, monthIndex + 1, 0).getDate();
  const cells: Array<number | null> = Array.from({ length: offset }, () => null);
  for (let day = 1; day <= lastDay; day += 1) cells.push(day);
  while (cells.length % 7 !== 0) cells.push(null);
  return cells;
}

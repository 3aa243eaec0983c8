// The learning overview: today's figures, the streak, the last seven days and the decks by
// their next review. This module holds the record and the arithmetic on it; the queries are in
// overviewQueries.ts.
import { addLocalDays, computeStreak, toLocalDateKey } from '@/data/reviewDays';

/** One of the last seven local days. */
export interface ActivityDay {
  /** Local date key, "YYYY-MM-DD". */
  key: string;
  /** German short weekday ("Mo" … "So") in both UI languages. */
  label: string;
  reviews: number;
}

/** A deck that holds at least one card, with its card figures. */
export interface DeckSummary {
  id: string;
  name: string;
  description: string;
  cardCount: number;
  dueCount: number;
  /** The earliest next review of its cards (a never scheduled card counts by `created_at`). */
  nextDueAt: string | null;
  createdAt: string;
  subjectAreaId: string | null;
  sortOrder: number;
  coverPath: string | null;
  coverMimeType: string | null;
  coverOriginalName: string | null;
}

export interface LearningOverview {
  dueCards: number;
  reviewedToday: number;
  /** Percent of successful reviews (Good or Easy) among all reviews ever. */
  accuracy: number;
  streakDays: number;
  dailyGoal: number;
  /** The last seven local days, oldest first, today last. */
  activity: ActivityDay[];
  /** Nearest next review first. */
  decks: DeckSummary[];
}

/** A deck row of the overview query, as the database hands it over. */
export interface DeckSummaryRow {
  id: string;
  name: string;
  description: string | null;
  created_at: string;
  subject_area_id: string | null;
  sort_order: number | string | null;
  cover_path: string | null;
  cover_mime_type: string | null;
  cover_original_name: string | null;
  card_count: number | string | null;
  due_count: number | string | null;
  next_due_at: string | null;
}

export { toLocalDateKey };

const WEEKDAY_FORMAT = new Intl.DateTimeFormat('de-DE', { weekday: 'short' });

/** The last seven local days, oldest first, without reviews. */
export function buildLast7Days(now: Date = new Date()): ActivityDay[] {
  const days: ActivityDay[] = [];
  for (let back = 6; back >= 0; back--) {
    const day = addLocalDays(now, -back);
    days.push({
      key: toLocalDateKey(day),
      label: WEEKDAY_FORMAT.format(day).replace('.', ''),
      reviews: 0,
    });
  }
  return days;
}

/**
 * Consecutive local days with reviews, ending today, or yesterday while today has none yet
 * (so a streak survives until the day ends without study).
 */
export function computeStreakDays(dateKeys: readonly string[], now: Date = new Date()): number {
  return computeStreak(dateKeys, now).count;
}

/** Reviews per day of the last seven local days; times outside them are left out. */
export function buildActivity(
  reviewTimes: readonly string[],
  now: Date = new Date(),
): ActivityDay[] {
  const days = buildLast7Days(now);
  const byKey = new Map(days.map((day) => [day.key, day]));
  for (const time of reviewTimes) {
    const day = byKey.get(toLocalDateKey(new Date(time)));
    if (day) day.reviews++;
  }
  return days;
}

/** Share of the daily goal reached today, 0–100. */
export function computeGoalPercent(reviewedToday: number, dailyGoal: number): number {
  if (dailyGoal <= 0) return 0;
  return Math.min(100, Math.round((reviewedToday / dailyGoal) * 100));
}

const toNumber = (value: number | string | null | undefined): number => Number(value ?? 0) || 0;

export function toDeckSummary(rows: readonly DeckSummaryRow[]): DeckSummary[] {
  return rows.map((row) => ({
    id: row.id,
    name: row.name,
    description: row.description ?? '',
    cardCount: toNumber(row.card_count),
    dueCount: toNumber(row.due_count),
    nextDueAt: row.next_due_at ?? null,
    createdAt: row.created_at,
    subjectAreaId: row.subject_area_id ?? null,
    sortOrder: toNumber(row.sort_order),
    coverPath: row.cover_path ?? null,
    coverMimeType: row.cover_mime_type ?? null,
    coverOriginalName: row.cover_original_name ?? null,
  }));
}

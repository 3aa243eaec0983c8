// The overview's read-only queries, asked all at once on the page's connection.
//
// Review and due times are written by the program as ISO 8601 UTC texts
// ("2026-12-17T09:30:00.000Z"), which sort as text in time order. Several queries lean on that
// through the indexes on reviews (reviewed_at), reviews (rating) and cards (deck_id,
// next_review_at, created_at): a full scan of a large review table converting every row to a
// local day takes far longer than the screen may. Each shortcut only narrows the rows that the
// exact check then sees, with a margin of two days so that a text written with an offset of up
// to ±14 hours still falls inside.
import { accuracyPercent, dueByNowSql } from '@/data/reviewFigures';
import { readBehindOpen } from '@/data/database';
import { currentSettings, type AppSettings } from '@/settings/settings';
import {
  buildActivity,
  computeStreakDays,
  toDeckSummary,
  type ActivityDay,
  type DeckSummaryRow,
  type LearningOverview,
} from './learningOverview';
import { REVIEW_DAYS_SQL } from '@/data/reviewDays';
import { REVIEW_TOTALS_SQL } from '@/data/reviewCounts';

const DAY_MS = 24 * 60 * 60 * 1000;

/** The raw figures behind a `LearningOverview`. */
export interface LearningOverviewFigures {
  dueCards: number;
  reviewedToday: number;
  totalReviews: number;
  successfulReviews: number;
  /** Local days with reviews, newest first. */
  streakDates: string[];
  /** The reviews of the last 7 × 24 hours per local day of the last seven. */
  activity: ActivityDay[];
  decks: DeckSummaryRow[];
}

/** "YYYY-MM-DD" of the UTC day `days` days from `now`; as text it sorts before that day's times. */
const utcDayText = (now: Date, days: number): string =>
  new Date(now.getTime() + days * DAY_MS).toISOString().slice(0, 10);

/**
 * Due: never scheduled, or the next review at or before now. The parameter is a day text two
 * days ahead: a time at or after it cannot be due, which spares most future cards the conversion.
 */
const DUE_CARDS_SQL = `SELECT
  (SELECT COUNT(*) FROM cards WHERE next_review_at IS NULL)
  + (SELECT COUNT(*) FROM cards WHERE next_review_at < ?
     AND ${dueByNowSql()}) AS count`;

const REVIEWED_TODAY_SQL = `SELECT COUNT(*) AS count FROM reviews
  WHERE reviewed_at >= ? AND date(reviewed_at, 'localtime') = date('now', 'localtime')`;

/** All reviews and the successful ones, from the reviews' quarter hours (not one per review). */
const ACCURACY_SQL = REVIEW_TOTALS_SQL;

const RECENT_REVIEWS_SQL = `SELECT reviewed_at FROM reviews WHERE reviewed_at >= ?
  ORDER BY reviewed_at ASC`;

/**
 * Every deck that holds cards, with its card figures, nearest next review first. The cards are
 * counted per deck first (from the covering index) and then joined, which gives the rows of a
 * left join grouped by deck and kept when it has cards.
 */
const DECKS_SQL = `SELECT decks.id, decks.name, decks.description, decks.created_at,
    decks.subject_area_id, decks.sort_order, decks.cover_path, decks.cover_mime_type,
    decks.cover_original_name, figures.card_count, figures.due_count, figures.next_due_at
  FROM decks JOIN (
    SELECT deck_id, COUNT(*) AS card_count,
      SUM(CASE WHEN next_review_at IS NULL THEN 1
        WHEN next_review_at < ? AND ${dueByNowSql()} THEN 1
        ELSE 0 END) AS due_count,
      MIN(COALESCE(next_review_at, created_at)) AS next_due_at
    FROM cards GROUP BY deck_id
  ) AS figures ON figures.deck_id = decks.id
  ORDER BY figures.next_due_at IS NULL, figures.next_due_at ASC`;

const count = (rows: ReadonlyArray<{ count?: number | string | null }>): number =>
  Number(rows[0]?.count ?? 0) || 0;

export interface Statement {
  sql: string;
  values: unknown[];
}

/** The six statements of the overview, in their order, with their parameters for `now`. */
export function queryLearningOverviewStatements(now: Date): Statement[] {
  const later = utcDayText(now, 2);
  const earlier = utcDayText(now, -2);
  const weekAgo = new Date(now.getTime() - 7 * DAY_MS).toISOString();
  return [
    { sql: DUE_CARDS_SQL, values: [later] },
    { sql: REVIEWED_TODAY_SQL, values: [earlier] },
    { sql: ACCURACY_SQL, values: [] },
    { sql: REVIEW_DAYS_SQL, values: [] },
    { sql: RECENT_REVIEWS_SQL, values: [weekAgo] },
    { sql: DECKS_SQL, values: [later] },
  ];
}

export async function queryLearningOverview(
  now: Date = new Date(),
): Promise<LearningOverviewFigures> {
  const [dueSql, todaySql, accuracySql, daysSql, recentSql, decksSql] =
    queryLearningOverviewStatements(now);
  // All six asked at once: the connection runs them one after another anyway, but their round
  // trips overlap, and nothing another screen region asks meanwhile queues between them.
  const [due, today, accuracy, days, activity, decks] = await readBehindOpen((db) => {
    const run = <T>({ sql, values }: Statement) => db.select<T>(sql, values);
    return Promise.all([
      run<Array<{ count: number }>>(dueSql),
      run<Array<{ count: number }>>(todaySql),
      run<Array<{ total: number | null; successful: number | null }>>(accuracySql),
      run<Array<{ review_date: string }>>(daysSql),
      // Counted into days as soon as they come, while the decks' figures behind them are read.
      run<Array<{ reviewed_at: string }>>(recentSql).then((rows) =>
        buildActivity(
          rows.map((row) => row.reviewed_at),
          now,
        ),
      ),
      run<DeckSummaryRow[]>(decksSql),
    ]);
  });

  return {
    dueCards: count(due),
    reviewedToday: count(today),
    totalReviews: Number(accuracy[0]?.total ?? 0) || 0,
    successfulReviews: Number(accuracy[0]?.successful ?? 0) || 0,
    streakDates: days.map((row) => row.review_date),
    activity,
    decks,
  };
}

/** `settings` is a read already under way (the start's), else the cached or a new one. */
export async function loadLearningOverview(
  settings: Promise<AppSettings> = currentSettings(),
): Promise<LearningOverview> {
  const now = new Date();
  const [figures, { dailyGoal }] = await Promise.all([queryLearningOverview(now), settings]);
  return {
    dueCards: figures.dueCards,
    reviewedToday: figures.reviewedToday,
    accuracy: accuracyPercent({
      successful: figures.successfulReviews,
      total: figures.totalReviews,
    }),
    streakDays: computeStreakDays(figures.streakDates, now),
    dailyGoal,
    activity: figures.activity,
    decks: toDeckSummary(figures.decks),
  };
}

// Local calendar days as "YYYY-MM-DD" keys, the study streaks counted over them, and the query
// of the days with reviews, which takes the same day from `reviewed_at` with date(…,
// 'localtime'). The dashboard, the statistics and the right panel all count their days here.

const DAY_MS = 86_400_000;

/** The local calendar day of `date` as year-month-day text with two-digit month and day. */
export function toLocalDateKey(date: Date): string {
  const month = String(date.getMonth() + 1).padStart(2, '0');
  const day = String(date.getDate()).padStart(2, '0');
  return `${date.getFullYear()}-${month}-${day}`;
}

/** Local midnight of the day `key` names. */
export function localMidnight(key: string): Date {
  const [year, month, day] = key.split('-').map(Number);
  return new Date(year, month - 1, day);
}

/** Local midnight `days` calendar days after that of `date` (negative: before). */
export function addLocalDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

export interface Streak {
  count: number;
  /** The keys of the counted days, newest first. */
  dates: string[];
}

/**
 * The run of days with reviews that ends today, or yesterday when today has none yet (the day
 * is not over, so yesterday's streak still stands).
 */
export function computeStreak(keys: Iterable<string>, now: Date = new Date()): Streak {
  const days = new Set(keys);
  let day = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  if (!days.has(toLocalDateKey(day))) day = addLocalDays(day, -1);
  const dates: string[] = [];
  while (days.has(toLocalDateKey(day))) {
    dates.push(toLocalDateKey(day));
    day = addLocalDays(day, -1);
  }
  return { count: dates.length, dates };
}

export interface StreakStats {
  current: number;
  longest: number;
}

/** Current and longest streak over the distinct review days, ascending. */
export function computeStreakStats(
  ascendingKeys: readonly string[],
  now: Date = new Date(),
): StreakStats {
  if (ascendingKeys.length === 0) return { current: 0, longest: 0 };
  let longest = 1;
  let run = 1;
  for (let i = 1; i < ascendingKeys.length; i += 1) {
    // Rounded, so that a day of 23 or 25 hours (daylight saving) is still one day.
    const gap = Math.round(
      (localMidnight(ascendingKeys[i]).getTime() - localMidnight(ascendingKeys[i - 1]).getTime()) /
        DAY_MS,
    );
    run = gap === 1 ? run + 1 : 1;
    longest = Math.max(longest, run);
  }
  return { current: computeStreak(ascendingKeys, now).count, longest };
}

/**
 * The distinct local days of all reviews, newest first. Instead of converting every review, it
 * steps from the latest review to the latest one before the first review of its local day, two
 * short index walks per day with reviews. That first review is looked for from the local
 * midnight converted by SQLite's 'utc' modifier, but by its local date: where the midnight does
 * not exist (a DST change at 00:00, as in Beirut or Cairo) the conversion lands an hour early,
 * and stepping below it would skip the last hour of the day before. Each step also goes strictly
 * below the review it came from, so it ends whatever the texts hold.
 */
export const REVIEW_DAYS_SQL = `WITH RECURSIVE steps(at) AS (
    SELECT MAX(reviewed_at) FROM reviews
    UNION ALL
    SELECT (SELECT MAX(reviewed_at) FROM reviews WHERE reviewed_at < MIN(steps.at, COALESCE(
      (SELECT first.reviewed_at FROM reviews AS first
        WHERE first.reviewed_at >= strftime('%Y-%m-%dT%H:%M:%fZ', date(steps.at, 'localtime'), 'utc')
          AND date(first.reviewed_at, 'localtime') >= date(steps.at, 'localtime')
        ORDER BY first.reviewed_at LIMIT 1),
      steps.at)))
    FROM steps WHERE steps.at IS NOT NULL
  )
  SELECT DISTINCT date(at, 'localtime') AS review_date FROM steps
  WHERE date(at, 'localtime') IS NOT NULL
  ORDER BY review_date DESC`;

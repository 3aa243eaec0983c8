// Review counts per local day and in all, read from review_quarter_hours instead of the reviews.
//
// Triggers on reviews keep one row per UTC quarter hour that holds reviews (schema-steps.json):
// how many, how many rated 3 or more, and how many of each rating. Every zone's offset is a
// whole number of quarter hours, and so are the moments its offset changes, so all reviews of a
// quarter hour share one local day, whatever the zone and on daylight-saving days too: summed by
// the local day of their quarter hour, the rows give exactly what converting each review gives.
// Only times in the form the program writes ("2026-12-17T09:30:00.000Z", from 1970 on) have a
// quarter hour; every other review is counted in the row ODD_QUARTER_HOUR, and while it holds
// any, the per-day counts are read from the reviews as before, which is exact for any text.

/** The row of reviews whose time is not in the program's own form. */
export const ODD_QUARTER_HOUR = -1;

const HAS_ODD = `EXISTS (SELECT 1 FROM review_quarter_hours WHERE quarter_hour = ${ODD_QUARTER_HOUR})`;

/** The local day of quarter hour `column`, as date(reviewed_at, 'localtime') gives it. */
const quarterDay = (column: string) => `date(${column} * 900, 'unixepoch', 'localtime')`;

/** The quarter hour a UTC day text (or a canonical time) begins in. */
const quarterOf = (text: string) => `(unixepoch(${text}) / 900)`;

/** All reviews and those rated 3 or more (Good and Easy), whatever their times. */
export const REVIEW_TOTALS_SQL = `SELECT total(review_count) AS total,
  total(successful_count) AS successful FROM review_quarter_hours`;

/** All reviews per rating, whatever their times. */
export const RATING_TOTALS_SQL = `SELECT total(review_count) AS reviews, total(again_count) AS again,
  total(hard_count) AS hard, total(good_count) AS good, total(easy_count) AS easy
  FROM review_quarter_hours`;

/**
 * Reviews and successful reviews per local day from the local day `$2` on, as
 * review_date/total/successful, oldest first. `$1` is a UTC day text at least a day before: only
 * reviews from it on are read (the program's texts sort in time order).
 */
export const DAILY_REVIEWS_SINCE_SQL = `SELECT review_date, sum(total) AS total,
    sum(successful) AS successful FROM (
    SELECT ${quarterDay('quarter_hour')} AS review_date, review_count AS total,
      successful_count AS successful
    FROM review_quarter_hours
    WHERE NOT ${HAS_ODD} AND quarter_hour >= ${quarterOf('$1')}
      AND ${quarterDay('quarter_hour')} >= $2
    UNION ALL
    SELECT date(reviewed_at, 'localtime'), 1, rating >= 3 FROM reviews
    WHERE ${HAS_ODD} AND reviewed_at >= $1 AND date(reviewed_at, 'localtime') >= $2
  ) GROUP BY review_date ORDER BY review_date ASC`;

/**
 * Reviews per local day from `$3` to `$4` (day keys, both included), as
 * review_date/review_count, oldest first. `$1` and `$2` are UTC day texts at least a day outside
 * them: only reviews from `$1` up to `$2` are read.
 */
export const DAILY_REVIEWS_BETWEEN_SQL = `SELECT review_date, sum(reviews) AS review_count FROM (
    SELECT ${quarterDay('quarter_hour')} AS review_date, review_count AS reviews
    FROM review_quarter_hours
    WHERE NOT ${HAS_ODD} AND quarter_hour >= ${quarterOf('$1')}
      AND quarter_hour < ${quarterOf('$2')}
      AND ${quarterDay('quarter_hour')} BETWEEN $3 AND $4
    UNION ALL
    SELECT date(reviewed_at, 'localtime'), 1 FROM reviews
    WHERE ${HAS_ODD} AND reviewed_at >= $1 AND reviewed_at < $2
      AND date(reviewed_at, 'localtime') BETWEEN $3 AND $4
  ) GROUP BY review_date ORDER BY review_date ASC`;

// The review counts that screens read from the summaries (per quarter hour, per deck) against
// the direct queries over the reviews that gave them before, in zones with half- and
// quarter-hour offsets and across daylight-saving changes. Each zone runs in a test host of its
// own started with that TZ, so SQLite's 'localtime' is the zone's.
import { afterAll, describe, expect, it } from 'vitest';
import { getDatabase, releaseDatabase, reopenDatabase, type Database } from './database';
import {
  DAILY_REVIEWS_BETWEEN_SQL,
  DAILY_REVIEWS_SINCE_SQL,
  RATING_TOTALS_SQL,
  REVIEW_TOTALS_SQL,
} from './reviewCounts';
import { installTestShell } from '@/test/testing';

const ZONES = [
  'Europe/Berlin',
  'Asia/Beirut',
  'Asia/Kolkata',
  'Asia/Kathmandu',
  'Pacific/Auckland',
];

const originalZone = process.env.TZ;
afterAll(() => {
  process.env.TZ = originalZone;
});

async function inZone(zone: string, body: () => Promise<void>): Promise<void> {
  process.env.TZ = zone;
  const host = installTestShell();
  try {
    await body();
  } finally {
    await releaseDatabase();
    await host.close();
  }
}

// The reviews span 2026-03-20 to 2026-04-10: Berlin and Beirut start daylight saving on
// 29 March (Beirut at local midnight), Auckland ends it on 5 April. One series every 7 min 13 s,
// and one on every quarter hour and the millisecond before it.
const FROM = '2026-03-20T00:00:00.000Z';
const SPAN_SECONDS = 21 * 86_400;

async function fillCollection(db: Database): Promise<void> {
  await db.execute(
    `INSERT INTO decks (id, name, created_at) VALUES ('d1', 'D1', 'x'), ('d2', 'D2', 'x'),
       ('d3', 'D3', 'x')`,
  );
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 8)
     INSERT INTO cards (id, deck_id, front, back, created_at)
     SELECT 'c' || i, 'd' || (1 + i % 3), 'f', 'b', 'x' FROM n`,
  );
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $2 / 433)
     INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
       state_after, log_json)
     SELECT 'a' || i, 'c' || (i % 9), 1 + i % 4,
       strftime('%Y-%m-%dT%H:%M:%fZ', $1, '+' || (i * 433) || ' seconds'), 'x', 2, 2, '{}'
     FROM n`,
    [FROM, SPAN_SECONDS],
  );
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2 / 900)
     INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
       state_after, log_json)
     SELECT 'q' || i || k.side, 'c' || ((i + k.side) % 9), 1 + (i + k.side) % 4,
       strftime('%Y-%m-%dT%H:%M:%fZ', $1, '+' || (i * 900 - k.side * 0.001) || ' seconds'),
       'x', 2, 2, '{}'
     FROM n CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS k`,
    [FROM, SPAN_SECONDS],
  );
}

// Today's direct queries, each with the values it takes.
const DIRECT_TOTALS = `SELECT total(1) AS total, total(rating >= 3) AS successful FROM reviews`;
const DIRECT_RATINGS = `SELECT total(1) AS reviews, total(rating = 1) AS again,
  total(rating = 2) AS hard, total(rating = 3) AS good, total(rating = 4) AS easy FROM reviews`;
const DIRECT_SINCE = `SELECT date(reviewed_at, 'localtime') AS review_date, COUNT(*) AS total,
    SUM(CASE WHEN rating >= 3 THEN 1 ELSE 0 END) AS successful
  FROM reviews WHERE reviewed_at >= $1 AND date(reviewed_at, 'localtime') >= $2
  GROUP BY review_date ORDER BY review_date ASC`;
const DIRECT_BETWEEN = `SELECT date(reviewed_at, 'localtime') AS review_date,
    COUNT(*) AS review_count
  FROM reviews WHERE reviewed_at >= $1 AND reviewed_at < $2
    AND date(reviewed_at, 'localtime') BETWEEN $3 AND $4
  GROUP BY review_date ORDER BY review_date ASC`;
const DIRECT_DECKS = `SELECT d.id, coalesce(g.reviews, 0) AS reviews,
    coalesce(g.successful, 0) AS successful
  FROM decks AS d LEFT JOIN (SELECT c.deck_id, total(s.review_count) AS reviews,
    total(s.successful_count) AS successful
    FROM cards AS c LEFT JOIN card_review_summary AS s ON s.card_id = c.id GROUP BY c.deck_id)
    AS g ON g.deck_id = d.id ORDER BY d.id`;
const SUMMARY_DECKS = `SELECT d.id, coalesce(s.review_count, 0) AS reviews,
    coalesce(s.successful_count, 0) AS successful
  FROM decks AS d LEFT JOIN deck_review_summary AS s ON s.deck_id = d.id ORDER BY d.id`;

const SUMMARY_TRIGGERS = [
  'trg_reviews_quarter_hours_insert',
  'trg_reviews_quarter_hours_delete',
  'trg_reviews_quarter_hours_update',
  'trg_reviews_deck_summary_insert',
  'trg_cards_deck_summary_delete',
  'trg_cards_deck_summary_move',
  'trg_decks_deck_summary_delete',
];

interface Figure {
  name: string;
  summary: string;
  direct: string;
  values: unknown[];
}

const FIGURES: Figure[] = [
  { name: 'all reviews', summary: REVIEW_TOTALS_SQL, direct: DIRECT_TOTALS, values: [] },
  { name: 'per rating', summary: RATING_TOTALS_SQL, direct: DIRECT_RATINGS, values: [] },
  { name: 'per deck', summary: SUMMARY_DECKS, direct: DIRECT_DECKS, values: [] },
  // A week's days as the right panel asks, ending on each day around the changes.
  ...['2026-03-27', '2026-03-29', '2026-03-30', '2026-04-05', '2026-04-06'].map((day) => ({
    name: `the week from ${day}`,
    summary: DAILY_REVIEWS_SINCE_SQL,
    direct: DIRECT_SINCE,
    values: [`${day.slice(0, 8)}${String(Number(day.slice(8)) - 2).padStart(2, '0')}`, day],
  })),
  ...[
    ['2026-02-27', '2026-04-03', '2026-03-01', '2026-03-31'],
    ['2026-03-30', '2026-05-03', '2026-04-01', '2026-04-30'],
    // One day alone: the days on either side hold reviews too.
    ['2026-03-27', '2026-03-31', '2026-03-29', '2026-03-29'],
  ].map((values) => ({
    name: `the days ${values[2]} to ${values[3]}`,
    summary: DAILY_REVIEWS_BETWEEN_SQL,
    direct: DIRECT_BETWEEN,
    values,
  })),
];

/** Each figure as the summaries give it and as the reviews give it. */
async function compareFigures(db: Database): Promise<void> {
  for (const figure of FIGURES) {
    const summary = await db.select<unknown[]>(figure.summary, figure.values);
    const direct = await db.select<unknown[]>(figure.direct, figure.values);
    expect(summary, `${process.env.TZ}: ${figure.name}`).toEqual(direct);
  }
}

describe('the review counts from the summaries', () => {
  it.each(ZONES)(
    'equal the direct counts in %s, through changes to reviews, cards and decks',
    (zone) =>
      inZone(zone, async () => {
        const db = await getDatabase();
        await fillCollection(db);
        const [{ days }] = await db.select<Array<{ days: number }>>(
          `SELECT count(DISTINCT date(reviewed_at, 'localtime')) AS days FROM reviews`,
        );
        expect(days).toBeGreaterThan(20);
        await compareFigures(db);

        // A card deleted (its reviews go), one moved to another deck, a review rewritten, a deck
        // deleted with its cards.
        await db.execute("DELETE FROM cards WHERE id = 'c4'");
        await db.execute("UPDATE cards SET deck_id = 'd3' WHERE id = 'c0'");
        await db.execute(
          "UPDATE reviews SET rating = 4, reviewed_at = '2026-03-29T21:59:59.999Z' WHERE id = 'a7'",
        );
        await compareFigures(db);
        await db.execute("DELETE FROM decks WHERE id = 'd2'");
        await compareFigures(db);

        // A time the program does not write (no zone letter) is counted from the reviews.
        await db.execute(
          `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
           state_after, log_json) VALUES ('odd', 'c0', 3, '2026-03-29 23:30:00', 'x', 2, 2, '{}')`,
        );
        await compareFigures(db);

        // A file from before the summaries gets them built when it is opened.
        for (const trigger of SUMMARY_TRIGGERS) await db.execute(`DROP TRIGGER ${trigger}`);
        await db.execute('DROP TABLE review_quarter_hours');
        await db.execute('DROP TABLE deck_review_summary');
        await compareFigures(await reopenDatabase());
      }),
  );
});

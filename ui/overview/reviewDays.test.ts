import { afterAll, describe, expect, it } from 'vitest';
import { getDatabase, releaseDatabase } from '@/data/database';
import { loadStatisticsOverview } from '@/statistics/statisticsQueries';
import { installTestShell } from '@/test/testing';
import { toLocalDateKey } from './learningOverview';
import { REVIEW_DAYS_SQL } from './overviewQueries';

// The review days behind every streak (dashboard, calendar, statistics), in zones whose
// daylight saving starts at local midnight, where the midnight that begins the day does not
// exist, and in one where it starts at 02:00. Each case runs with its own TZ: in this process
// for the expected local days, and in a test host of its own for SQLite's.

interface ZoneCase {
  zone: string;
  /** The local day whose midnight is skipped (or, for Auckland, whose 02:00 is). */
  changeDay: [number, number, number];
}

const CASES: ZoneCase[] = [
  { zone: 'Asia/Beirut', changeDay: [2026, 2, 29] },
  { zone: 'Africa/Cairo', changeDay: [2026, 3, 24] },
  { zone: 'America/Santiago', changeDay: [2026, 8, 6] },
  { zone: 'Pacific/Auckland', changeDay: [2026, 8, 27] },
];

const originalZone = process.env.TZ;
afterAll(() => {
  process.env.TZ = originalZone;
});

/** Runs `body` with TZ set to `zone`, against a fresh test host started in that zone. */
async function inZone<T>(zone: string, body: () => Promise<T>): Promise<T> {
  process.env.TZ = zone;
  const host = installTestShell();
  try {
    return await body();
  } finally {
    await releaseDatabase();
    await host.close();
  }
}

async function addReviews(times: readonly Date[]): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    `INSERT INTO decks (id, name, description, created_at) VALUES ('d', 'D', '', '2026-01-01')`,
  );
  await db.execute(
    `INSERT INTO cards (id, deck_id, front, back, created_at) VALUES ('c', 'd', 'F', 'B', '2026-01-01')`,
  );
  // One statement for all: the case runs in moments on a busy machine.
  await db.execute(
    `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
                          state_after, log_json)
     SELECT 'r' || key, 'c', 3, value, value, 2, 2, '{}' FROM json_each(?)`,
    [JSON.stringify(times.map((at) => at.toISOString()))],
  );
}

describe('review days where daylight saving starts', () => {
  it.each(CASES)('keeps the last hour before the change in $zone', async ({ zone, changeDay }) => {
    await inZone(zone, async () => {
      const [year, month, day] = changeDay;
      // The day before the change has its only review in its last hour; the days around it
      // have one each, so the three make a streak of three.
      const times = [
        new Date(year, month, day - 2, 12),
        new Date(year, month, day - 1, 23, 30),
        new Date(year, month, day, 12),
      ];
      // More over the weeks before, some in the first and last minutes of their days, on
      // runs of at most two days (day − 4 and every third day stay free).
      for (let i = 0; i < 300; i += 1) {
        const back = 5 + Math.floor(i / 12);
        if (back % 3 === 0) continue;
        const hour = [0, 1, 2, 3, 12, 22, 23][i % 7];
        times.push(new Date(year, month, day - back, hour, (i * 37) % 60));
      }
      await addReviews(times);
      const keys = (dates: readonly Date[]) => [...new Set(dates.map(toLocalDateKey))];
      const expected = keys(times).sort().reverse();

      const db = await getDatabase();
      const stepped = await db.select<Array<{ review_date: string }>>(REVIEW_DAYS_SQL);
      expect(stepped.map((row) => row.review_date)).toEqual(expected);
      // Guards: a review in the hour before a skipped midnight that drops its day.
      expect(expected).toContain(toLocalDateKey(new Date(year, month, day - 1, 12)));

      const overview = await loadStatisticsOverview(new Date(year, month, day, 18));
      expect(overview.longestStreak).toBe(3);
      expect(overview.currentStreak).toBe(3);
    });
  });
});

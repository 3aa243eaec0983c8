import { accuracyPercent } from '@/data/reviewFigures';
import { beforeAll, describe, expect, it, vi } from 'vitest';

// Auckland is 13 hours ahead of UTC in December: for half of every day the local date is not
// the UTC date, so a query that takes the day from UTC instead of local time shows.
vi.hoisted(() => {
  process.env.TZ = 'Pacific/Auckland';
});

import { getDatabase } from '@/data/database';
import { loadSettings, saveSettings } from '@/settings/settings';
import {
  buildActivity,
  buildLast7Days,
  computeGoalPercent,
  computeStreakDays,
  toLocalDateKey,
} from './learningOverview';
import { REVIEW_DAYS_SQL } from '@/data/reviewDays';
import { loadLearningOverview } from './overviewQueries';

const HOUR = 60 * 60 * 1000;

/** Local time `hour`:`minute` of the day `back` days before today. */
function localTime(back: number, hour: number, minute = 0): Date {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() - back, hour, minute);
}

const keyOf = (back: number) => toLocalDateKey(localTime(back, 12));

describe('overview arithmetic', () => {
  it('runs in a time zone whose day differs from UTC', () => {
    expect(new Date(2026, 11, 17, 0, 30).toISOString()).toBe('2026-12-16T11:30:00.000Z');
  });

  it.each([
    { days: [], streak: 0, why: 'no reviews at all' },
    { days: [0], streak: 1, why: 'today only' },
    { days: [0, 1], streak: 2, why: 'today and yesterday' },
    { days: [1, 2], streak: 2, why: 'ending yesterday: today is not over yet' },
    { days: [1], streak: 1, why: 'yesterday only' },
    { days: [2, 3], streak: 0, why: 'the last review two days ago' },
    { days: [0, 1, 3, 4], streak: 2, why: 'a gap ends the count' },
  ])('streak of $streak for $why', ({ days, streak }) => {
    expect(computeStreakDays(days.map(keyOf))).toBe(streak);
  });

  it.each([
    [0, 0, 0],
    [3, 2, 67],
    [8, 5, 63], // 62.5 rounds up
    [8, 1, 13], // 12.5 rounds up
    [4, 4, 100],
  ])('accuracy of %i reviews with %i successful is %i', (total, successful, percent) => {
    expect(accuracyPercent({ successful, total })).toBe(percent);
  });

  it.each([
    [25, 20, 100],
    [3, 20, 15],
    [5, 0, 0],
    [5, -3, 0],
    [1, 3, 33],
  ])('goal percent of %i reviews for a goal of %i is %i', (reviewed, goal, percent) => {
    expect(computeGoalPercent(reviewed, goal)).toBe(percent);
  });

  it('names the last seven days in German, oldest first, today last', () => {
    const monday = new Date(2026, 11, 14, 9); // a Monday
    const days = buildLast7Days(monday);
    expect(days.map((day) => day.label)).toEqual(['Di', 'Mi', 'Do', 'Fr', 'Sa', 'So', 'Mo']);
    expect(days.map((day) => day.key)).toEqual([
      '2026-12-08',
      '2026-12-09',
      '2026-12-10',
      '2026-12-11',
      '2026-12-12',
      '2026-12-13',
      '2026-12-14',
    ]);
  });

  it('counts review times by local day and leaves out the eighth day', () => {
    const now = new Date(2026, 11, 14, 9);
    const activity = buildActivity(
      [
        new Date(2026, 11, 6, 23, 59).toISOString(), // eighth day back
        new Date(2026, 11, 8, 0, 10).toISOString(), // UTC: the 7th
        new Date(2026, 11, 14, 0, 5).toISOString(), // UTC: the 13th
        new Date(2026, 11, 14, 8, 0).toISOString(),
      ],
      now,
    );
    expect(activity.map((day) => day.reviews)).toEqual([1, 0, 0, 0, 0, 0, 2]);
  });
});

interface ReviewSpec {
  at: Date;
  rating: number;
}

let counter = 0;
async function addReviews(reviews: readonly ReviewSpec[]): Promise<void> {
  const db = await getDatabase();
  for (const review of reviews) {
    counter++;
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json) VALUES (?, 'a1', ?, ?, ?, 2, 2, '{}')`,
      [`review-${counter}`, review.rating, review.at.toISOString(), review.at.toISOString()],
    );
  }
}

describe('loadLearningOverview against the database', () => {
  const now = Date.now();
  const iso = (offset: number) => new Date(now + offset).toISOString();

  beforeAll(async () => {
    const db = await getDatabase();
    const decks = [
      ['A', 'Alpha', '2026-01-01T00:00:00.000Z'],
      ['B', 'Beta', '2018-01-01T00:00:00.000Z'],
      ['C', 'Gamma', '2026-02-01T00:00:00.000Z'],
      ['D', 'Empty', '2017-01-01T00:00:00.000Z'],
    ];
    for (const [id, name, created] of decks) {
      await db.execute(
        'INSERT INTO decks (id, name, description, created_at, sort_order) VALUES (?, ?, ?, ?, 0)',
        [id, name, `about ${name}`, created],
      );
    }
    const cards: Array<[string, string, string, string | null]> = [
      // Never scheduled: due, and its creation counts as its next review.
      ['a1', 'A', '2021-03-01T00:00:00.000Z', null],
      ['a2', 'A', '2021-01-01T00:00:00.000Z', iso(-HOUR)],
      ['a3', 'A', '2021-01-01T00:00:00.000Z', iso(3 * 24 * HOUR)],
      ['b1', 'B', '2021-01-01T00:00:00.000Z', iso(HOUR)],
      // Written with an offset: due by its time, not by its text.
      ['b2', 'B', '2021-01-01T00:00:00.000Z', '2020-01-01T00:00:00+02:00'],
      ['c1', 'C', '2019-06-01T00:00:00.000Z', null],
    ];
    for (const [id, deck, created, next] of cards) {
      await db.execute(
        `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at)
         VALUES (?, ?, 'Q', 'A', ?, ?)`,
        [id, deck, created, next],
      );
    }
    await saveSettings({ ...(await loadSettings()), dailyGoal: 20 });
  });

  it('reads the figures of a day without reviews yet: streak ending yesterday', async () => {
    await addReviews([
      { at: localTime(1, 23, 30), rating: 3 }, // UTC: yesterday's date
      { at: localTime(1, 23, 45), rating: 4 },
      { at: localTime(1, 12), rating: 1 },
      { at: localTime(2, 0, 30), rating: 2 }, // UTC: three days ago
      { at: localTime(4, 12), rating: 3 },
      { at: localTime(9, 12), rating: 4 }, // beyond the seven days
    ]);
    const overview = await loadLearningOverview();
    expect(overview).toMatchObject({
      dueCards: 4,
      reviewedToday: 0,
      accuracy: 67,
      streakDays: 2,
      dailyGoal: 20,
    });
    expect(overview.activity.map((day) => [day.key, day.reviews])).toEqual([
      [keyOf(6), 0],
      [keyOf(5), 0],
      [keyOf(4), 1],
      [keyOf(3), 0],
      [keyOf(2), 1],
      [keyOf(1), 3],
      [keyOf(0), 0],
    ]);
    // Guards: decks ordered by their own creation, empty decks listed, due counted by text.
    expect(
      overview.decks.map((deck) => [deck.id, deck.cardCount, deck.dueCount, deck.nextDueAt]),
    ).toEqual([
      ['C', 1, 1, '2019-06-01T00:00:00.000Z'],
      ['B', 2, 1, '2020-01-01T00:00:00+02:00'],
      ['A', 3, 2, '2021-03-01T00:00:00.000Z'],
    ]);
    expect(overview.decks[0]).toEqual({
      id: 'C',
      name: 'Gamma',
      description: 'about Gamma',
      cardCount: 1,
      dueCount: 1,
      nextDueAt: '2019-06-01T00:00:00.000Z',
      createdAt: '2026-02-01T00:00:00.000Z',
      subjectAreaId: null,
      sortOrder: 0,
      coverPath: null,
      coverMimeType: null,
      coverOriginalName: null,
    });
  });

  it('counts reviews of the local today, also those made before UTC midnight', async () => {
    await addReviews([
      { at: localTime(0, 0, 30), rating: 3 }, // UTC: yesterday
      { at: localTime(0, 0, 10), rating: 1 },
    ]);
    const overview = await loadLearningOverview();
    expect(overview).toMatchObject({ reviewedToday: 2, streakDays: 3, accuracy: 63 });
    expect(overview.activity.at(-1)).toMatchObject({ key: keyOf(0), reviews: 2 });
  });
});

describe('the review days query', () => {
  it('finds the same local days as converting every review, across DST changes', async () => {
    const db = await getDatabase();
    await db.execute('DELETE FROM reviews');
    // 3,000 reviews over the year's two DST changes, some close to local midnight.
    await db.execute(
      `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999)
       INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json)
       SELECT 'days-' || i, 'a1', 3,
         strftime('%Y-%m-%dT%H:%M:%fZ', '2026-03-20', '+' || ((i * 7919) % (230 * 86400)) || ' seconds'),
         '', 2, 2, '{}' FROM n WHERE (i * 7919) % 5 <> 0`,
    );
    const stepped = await db.select<Array<{ review_date: string }>>(REVIEW_DAYS_SQL);
    const converted = await db.select<Array<{ review_date: string }>>(
      `SELECT DISTINCT date(reviewed_at, 'localtime') AS review_date FROM reviews
       ORDER BY review_date DESC`,
    );
    expect(converted.length).toBeGreaterThan(150);
    expect(stepped).toEqual(converted);
  });
});

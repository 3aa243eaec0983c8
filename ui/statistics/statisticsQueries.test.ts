import { accuracyPercent } from '@/data/reviewFigures';
import './testZone';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { State } from '@/study/scheduling';
import {
  CARD_DECK_CLASS_INDEX_SQL,
  CARD_DECK_DUE_INDEX_SQL,
  CARD_STATISTICS_INDEX_SQL,
} from './cardStateSql';
import {
  buildForecast,
  selectProblemCards,
  trackCard,
  type InsightCardRow,
  type TrackedCard,
} from './figures';
import { computeStreakStats } from '@/data/reviewDays';
import { loadCalendarMonth } from './panelQueries';
import { CARDS_BY_DECK_SQL, loadStatistics, type Statistics } from './statisticsQueries';

// Each case writes and reads a collection of hundreds of cards: on a busy machine that takes
// longer than five seconds.
vi.setConfig({ testTimeout: 30_000 });

// The statistics count in SQL what they once computed by reading every card into JavaScript.
// These tests hold the two to the same figures on collections built to find where they could
// part: states and due times that only JavaScript reads as it does, local midnights, daylight
// saving, and problem cards that tie.

const DAY_MS = 86_400_000;
const HOUR_MS = 3_600_000;

/** The figures as defined: every card read and judged in JavaScript, and SQL only counting. */
async function readEveryCard(now: Date, locale: string, todayLabel: string): Promise<Statistics> {
  const db = await getDatabase();
  const rows = await db.select<InsightCardRow[]>(
    `SELECT cards.id, cards.deck_id, decks.name AS deck_name, cards.front, cards.fsrs_state,
       cards.next_review_at,
       (SELECT reviews.rating FROM reviews WHERE reviews.card_id = cards.id
        ORDER BY reviews.reviewed_at DESC, reviews.id DESC LIMIT 1) AS latest_rating,
       (SELECT COUNT(*) FROM reviews INDEXED BY idx_reviews_card_id
        WHERE reviews.card_id = cards.id AND reviews.rating = 1) AS again_count
     FROM cards INNER JOIN decks ON decks.id = cards.deck_id ORDER BY cards.rowid`,
  );
  const tracked = rows
    .map((row) => trackCard(row, now))
    .filter((card): card is TrackedCard => card !== null);
  const dueCards = rows.filter(
    (row) => row.next_review_at === null || new Date(row.next_review_at).getTime() <= now.getTime(),
  ).length;

  const [totals] = await db.select<
    Array<{ decks: number; cards: number; reviews: number; successful: number }>
  >(
    `SELECT (SELECT COUNT(*) FROM decks) AS decks, (SELECT COUNT(*) FROM cards) AS cards,
       (SELECT COUNT(*) FROM reviews) AS reviews,
       (SELECT COUNT(*) FROM reviews WHERE rating >= 3) AS successful`,
  );
  const ratings = await db.select<Array<{ rating: unknown; count: number }>>(
    'SELECT rating, COUNT(*) AS count FROM reviews GROUP BY rating',
  );
  const days = await db.select<Array<{ review_date: string | null }>>(
    `SELECT DISTINCT date(reviewed_at, 'localtime') AS review_date FROM reviews
     ORDER BY review_date ASC`,
  );
  const decks = await db.select<
    Array<{
      id: string;
      name: string;
      card_count: number;
      review_count: number;
      successful: number;
      due_count: number;
    }>
  >(
    `SELECT decks.id, decks.name, COALESCE(c.card_count, 0) AS card_count,
       COALESCE(c.due_count, 0) AS due_count, COALESCE(r.review_count, 0) AS review_count,
       COALESCE(r.successful, 0) AS successful
     FROM decks
     LEFT JOIN (SELECT deck_id, COUNT(*) AS card_count,
         SUM(CASE WHEN next_review_at IS NULL
                    OR datetime(next_review_at) <= datetime('now') THEN 1 ELSE 0 END) AS due_count
       FROM cards GROUP BY deck_id) AS c ON c.deck_id = decks.id
     LEFT JOIN (SELECT cards.deck_id, COUNT(*) AS review_count,
         SUM(CASE WHEN reviews.rating >= 3 THEN 1 ELSE 0 END) AS successful
       FROM reviews INNER JOIN cards ON cards.id = reviews.card_id GROUP BY cards.deck_id)
       AS r ON r.deck_id = decks.id
     ORDER BY review_count DESC, decks.name ASC`,
  );
  const ratingCount = (rating: number) =>
    Number(ratings.find((row) => Number(row.rating) === rating)?.count ?? 0);
  const streaks = computeStreakStats(
    days.flatMap((row) => (row.review_date === null ? [] : [row.review_date])),
    now,
  );
  return {
    overview: {
      totalDecks: totals.decks,
      totalCards: totals.cards,
      totalReviews: totals.reviews,
      accuracy: accuracyPercent({ successful: totals.successful, total: totals.reviews }),
      currentStreak: streaks.current,
      longestStreak: streaks.longest,
      ratings: {
        again: ratingCount(1),
        hard: ratingCount(2),
        good: ratingCount(3),
        easy: ratingCount(4),
      },
      decks: decks.map((deck) => ({
        id: deck.id,
        name: deck.name,
        cardCount: deck.card_count,
        reviewCount: deck.review_count,
        dueCount: deck.due_count,
        accuracy: accuracyPercent({ successful: deck.successful, total: deck.review_count }),
      })),
    },
    insights: {
      reviewedCards: tracked.length,
      dueCards,
      problemCards: selectProblemCards(tracked),
      forecast: buildForecast(rows, now, locale, todayLabel),
    },
  };
}

interface StateFields {
  state?: unknown;
  stability?: unknown;
  difficulty?: unknown;
  lapses?: unknown;
  lastReview?: unknown;
}

function stateText(fields: StateFields): string {
  const record: Record<string, unknown> = {
    due: '2026-01-01T00:00:00.000Z',
    stability: 'stability' in fields ? fields.stability : 10,
    difficulty: 'difficulty' in fields ? fields.difficulty : 5,
    elapsed_days: 0,
    scheduled_days: 0,
    learning_steps: 0,
    reps: 4,
    lapses: 'lapses' in fields ? fields.lapses : 0,
    state: 'state' in fields ? fields.state : State.Review,
  };
  if (fields.lastReview !== undefined) record.last_review = fields.lastReview;
  return JSON.stringify(record);
}

interface CardSpec {
  deck?: string;
  /** SQL text for the column; a string is bound as text. */
  state: string | null | { sql: string };
  due: string | null | { sql: string };
  /** Ratings from oldest to newest, one hour apart, ending at `lastReviewed`. */
  ratings?: unknown[];
}

let cardNumber = 0;

async function addCards(specs: CardSpec[], now: Date): Promise<string[]> {
  const db = await getDatabase();
  const ids: string[] = [];
  for (const spec of specs) {
    cardNumber += 1;
    const id = `card-${String(cardNumber).padStart(4, '0')}`;
    ids.push(id);
    // A value given as SQL stands in the statement; any other is bound.
    const column = (value: string | null | { sql: string }, parameter: string) =>
      value !== null && typeof value === 'object' ? value.sql : parameter;
    const bound = (value: string | null | { sql: string }) =>
      value !== null && typeof value === 'object' ? null : value;
    await db.execute(
      `INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, next_review_at)
       VALUES ($1, $2, $3, 'Back', '2026-01-01T00:00:00.000Z', ${column(spec.state, '$4')},
         ${column(spec.due, '$5')})`,
      [id, spec.deck ?? 'deck-a', `Front ${id}`, bound(spec.state), bound(spec.due)],
    );
    const ratings = spec.ratings ?? [];
    for (const [index, rating] of ratings.entries()) {
      const at = new Date(now.getTime() - (ratings.length - index) * HOUR_MS).toISOString();
      await db.execute(
        `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
           state_after, log_json) VALUES ($1, $2, $3, $4, $4, 2, 2, '{}')`,
        [`${id}-r${index}`, id, rating, at],
      );
    }
  }
  return ids;
}

async function resetCollection(): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM reviews');
  await db.execute('DELETE FROM cards');
  await db.execute('DELETE FROM decks');
  for (const [id, name] of [
    ['deck-a', 'Alpha'],
    ['deck-b', 'beta'],
    ['deck-c', 'Empty'],
  ]) {
    await db.execute(
      `INSERT INTO decks (id, name, description, created_at) VALUES ($1, $2, '', '2026-01-01T00:00:00.000Z')`,
      [id, name],
    );
  }
}

/** An ISO text `ms` away from `now`. */
const at = (now: Date, ms: number) => new Date(now.getTime() + ms).toISOString();
/** Local midnight `days` days after the day of `now`. */
const midnight = (now: Date, days: number) =>
  new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);

/** States that JavaScript reads in its own way, or that the SQL must read exactly like it. */
function unusualStates(now: Date): Array<string | null | { sql: string }> {
  const lastReview = at(now, -3 * DAY_MS);
  return [
    null,
    '',
    '   ',
    '{"state": 2, "stab',
    'null',
    '2',
    '[1, 2]',
    '"text"',
    { sql: "X'7B7D'" },
    { sql: `'{"state":0,"difficulty":5}' || char(0)` },
    stateText({ state: 'Review', lastReview }),
    stateText({ state: 'New' }),
    stateText({ state: true, lastReview }),
    stateText({ state: 5, lastReview }),
    stateText({ state: -0 }),
    // JSON.parse keeps the last of a repeated key, and reads escapes in keys.
    `{"state":2,"stability":500,"difficulty":5,"lapses":0,"last_review":"${lastReview}","state":0}`,
    `{"st\\u0061te":2,"stability":5,"difficulty":5,"lapses":0,"last_review":"${lastReview}"}`,
    `{"state":2,"stability":500,"difficulty":5,"lapses":0,"last_review":"${lastReview}","st\\u0061te":0}`,
    stateText({ lastReview: null }),
    stateText({ lastReview: '' }),
    stateText({ lastReview: 1_700_000_000_000 }),
    stateText({ lastReview: [lastReview] }),
    stateText({ lastReview: '2026-07-10 10:00' }),
    stateText({ lastReview: lastReview.replace('.000Z', 'Z') }),
    stateText({ lastReview: '2026-02-30T10:00:00.000Z' }),
    stateText({ lastReview: '2026-07-10T24:00:00.000Z' }),
    stateText({ lastReview: 'garbage' }),
    stateText({ lastReview, stability: '10' }),
    stateText({ lastReview, stability: null }),
    stateText({ lastReview, stability: 0 }),
    stateText({ lastReview: at(now, 0), stability: 0 }),
    stateText({ lastReview, stability: -1 }),
    stateText({ lastReview, stability: 0.0000001 }),
    `{"state":2,"stability":1e400,"difficulty":5,"lapses":0,"last_review":"${lastReview}"}`,
    stateText({ lastReview, lapses: '3' }),
    stateText({ lastReview, difficulty: null }),
    stateText({ state: State.New, difficulty: null }),
    stateText({ lastReview: at(now, 2 * DAY_MS) }),
  ];
}

/** Due times on and around the instants the figures divide at. */
function dueTimes(now: Date): Array<string | null | { sql: string }> {
  return [
    null,
    at(now, 0),
    at(now, -1),
    at(now, 1),
    at(now, -40 * DAY_MS),
    midnight(now, 1).toISOString(),
    new Date(midnight(now, 1).getTime() - 1).toISOString(),
    midnight(now, 2).toISOString(),
    midnight(now, 6).toISOString(),
    new Date(midnight(now, 7).getTime() - 1).toISOString(),
    midnight(now, 7).toISOString(),
    at(now, 30 * DAY_MS),
    '',
    'garbage',
    'now',
    '2026-02-30T10:00:00.000Z',
    `${midnight(now, 1).toISOString().slice(0, 10)}T24:00:00.000Z`,
    // Read by JavaScript as local time, by SQLite as UTC.
    `${midnight(now, 1).toISOString().slice(0, 10)} 00:30`,
    at(now, HOUR_MS).replace('.000Z', '+00:00'),
    { sql: "X'00'" },
  ];
}

/** Reviewed cards over a grid of elapsed days and stabilities, several with equal curves. */
function reviewedCards(now: Date, ratingOf: (index: number) => unknown[]): CardSpec[] {
  const specs: CardSpec[] = [];
  let index = 0;
  for (const days of [0, 1, 2, 3, 9, 40]) {
    for (const stability of [1, 2, 3, 6, 9, 0.5]) {
      index += 1;
      specs.push({
        deck: index % 3 === 0 ? 'deck-b' : 'deck-a',
        state: stateText({
          lastReview: at(now, -days * DAY_MS - (index % 5) * HOUR_MS),
          stability,
          difficulty: (index % 7) + 1.25,
          lapses: index % 4,
        }),
        due: at(now, (index - 15) * 11 * HOUR_MS),
        ratings: ratingOf(index),
      });
    }
  }
  return specs;
}

async function expectSameFigures(now: Date): Promise<Statistics> {
  const expected = await readEveryCard(now, 'en-US', 'Today');
  const actual = await loadStatistics('en-US', 'Today', now);
  expect(actual).toEqual(expected);
  return actual;
}

/** A collection of every unusual state and due time, beside reviewed and New cards. */
async function buildCollection(now: Date, againFor: (index: number) => boolean): Promise<void> {
  await resetCollection();
  await addCards(
    unusualStates(now).map((state, index) => ({
      state,
      due: at(now, index * 7 * HOUR_MS),
      ratings: index % 3 === 0 ? [1, 3] : [2],
    })),
    now,
  );
  await addCards(
    dueTimes(now).map((due, index) => ({
      deck: 'deck-b',
      state: stateText({ lastReview: at(now, -index * DAY_MS), stability: 4 }),
      due,
      ratings: [4, 3],
    })),
    now,
  );
  await addCards(
    reviewedCards(now, (index) => (againFor(index) ? [4, 1] : index % 2 ? [1, 3] : [3])),
    now,
  );
  await addCards(
    [0, 1, 2].map((index) => ({
      state: stateText({ state: State.New, difficulty: index === 2 ? 7 : 0 }),
      due: null,
      ratings: index === 0 ? [] : [1, 3],
    })),
    now,
  );
}

/** Two reviews of a card at the same instant: the one with the greater id is the latest. */
async function addTiedReviews(cardId: string, when: string, byId: Record<string, number>) {
  const db = await getDatabase();
  for (const [id, rating] of Object.entries(byId)) {
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json) VALUES ($1, $2, $3, $4, $4, 2, 2, '{}')`,
      [id, cardId, rating, when],
    );
  }
}

describe('the statistics counted in SQL', () => {
  beforeEach(() => {
    cardNumber = 0;
  });

  it('keeps the schema steps and the queries on the same index expressions', () => {
    const steps = JSON.parse(
      readFileSync(join(import.meta.dirname, '..', 'data', 'schema-steps.json'), 'utf8'),
    ) as Array<{ sql?: string }>;
    // Guards: an edited expression that SQLite would no longer take from the index, computing
    // it again from every card's JSON.
    expect(steps.map((step) => step.sql)).toContain(CARD_STATISTICS_INDEX_SQL);
    expect(steps.map((step) => step.sql)).toContain(CARD_DECK_DUE_INDEX_SQL);
    expect(steps.map((step) => step.sql)).toContain(CARD_DECK_CLASS_INDEX_SQL);
  });

  it('reads no card JSON or due text while counting', async () => {
    const db = await getDatabase();
    const program = await db.select<Array<{ opcode: string; p4: string | null }>>(
      `EXPLAIN ${CARDS_BY_DECK_SQL}`,
      [0, 1, 2, 3, 4, 5, 6, 7],
    );
    const calls = program.filter((op) => op.opcode.endsWith('Func') || op.opcode === 'Function');
    // Guards also: due times read again from each card's text (strftime) instead of the index.
    const reading = /^(json_|strftime)/;
    expect(calls.map((op) => op.p4).filter((name) => name && reading.test(name))).toEqual([]);
  });

  it.each([
    ['a winter morning', new Date(2026, 6, 15, 9, 30)],
    ['late in the evening', new Date(2026, 6, 15, 23, 59, 59, 999)],
    ['the day before daylight saving starts', new Date(2026, 8, 26, 12, 0)],
    ['the day before daylight saving ends', new Date(2026, 3, 4, 12, 0)],
  ])(
    'gives the figures of reading every card: %s, few cards last rated Again',
    async (_name, now) => {
      await buildCollection(now, () => false);
      const statistics = await expectSameFigures(now);
      expect(statistics.insights.problemCards).toHaveLength(5);
    },
  );

  it('gives the same five when many cards were last rated Again, ties included', async () => {
    const now = new Date(2026, 6, 15, 9, 30);
    await buildCollection(now, (index) => index % 4 !== 1);
    const statistics = await expectSameFigures(now);
    expect(statistics.insights.problemCards.map((card) => card.errors)).not.toContain(0);
  });

  it('gives the figures of reading every card when reviews come late or hold other ratings', async () => {
    const now = new Date(2026, 6, 15, 9, 30);
    await buildCollection(now, (index) => index % 4 !== 1);
    const db = await getDatabase();
    // An Again older than every review arrives last and must not count as the latest; on every
    // third card a newer Again does.
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json)
       SELECT id || '-late', id, 1, '2020-01-01T00:00:00.000Z', '2020-01-01T00:00:00.000Z', 2, 2,
         '{}' FROM cards`,
    );
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json)
       SELECT id || '-new', id, 1, $1, $1, 2, 2, '{}' FROM cards WHERE rowid % 3 = 0`,
      [at(now, -60_000)],
    );
    await expectSameFigures(now);
    // Ratings outside the four (written elsewhere) are counted from the reviews themselves.
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json)
       SELECT id || '-odd', id, CASE rowid % 4 WHEN 0 THEN 5 WHEN 1 THEN 0 WHEN 2 THEN 'gut'
         ELSE 2.5 END, '2020-01-02T00:00:00.000Z', '2020-01-02T00:00:00.000Z', 2, 2, '{}'
       FROM cards`,
    );
    const statistics = await expectSameFigures(now);
    const { ratings, totalReviews } = statistics.overview;
    expect(ratings.again + ratings.hard + ratings.good + ratings.easy).toBeLessThan(totalReviews);
  });

  it('decides ties among equal curves by Again count, difficulty and then card order', async () => {
    const now = new Date(2026, 6, 15, 9, 30);
    await resetCollection();
    // Eight cards last rated Again, all three days after their last review with stability 3:
    // the same retrievability, so the Again count and difficulty decide.
    await addCards(
      Array.from({ length: 8 }, (_, index) => ({
        state: stateText({
          lastReview: at(now, -3 * DAY_MS),
          stability: 3,
          difficulty: [5, 5, 8, 2, 5, 8, 5, 5][index],
        }),
        due: null,
        ratings: index % 3 === 0 ? [1, 1, 1] : [3, 1],
      })),
      now,
    );
    // Equal curves reached differently (1 of 3, 2 of 6, 3 of 9 days per stability), and the
    // same three days on a weaker card, which comes first however few its Again ratings.
    await addCards(
      [...[1, 2, 3].map((days) => ({ days, stability: 3 * days })), { days: 3, stability: 1 }].map(
        ({ days, stability }) => ({
          state: stateText({ lastReview: at(now, -days * DAY_MS), stability, difficulty: 1 }),
          due: null,
          ratings: [1],
        }),
      ),
      now,
    );
    const statistics = await expectSameFigures(now);
    expect(statistics.insights.problemCards.map((card) => card.errors)).toEqual([1, 3, 3, 3, 1]);
  });

  it.each([
    ['four cards last rated Again', 4, 0],
    ['five cards last rated Again', 5, 0],
    ['six cards last rated Again on one curve', 6, 0],
    ['four in a deck and one in a deck that is gone', 4, 1],
  ])(
    'takes the other problem cards only below five cards last rated Again: %s',
    async (_name, inDecks, inGoneDeck) => {
      const now = new Date(2026, 6, 15, 9, 30);
      await resetCollection();
      const lastReview = at(now, -3 * DAY_MS);
      // Guards: the cards last rated Again (which decide whether the other problem cards are
      // looked for) taken from a deck that is gone, or miscounted around five.
      await addCards(
        Array.from({ length: inDecks }, (_, index) => ({
          state: stateText({ lastReview, stability: 3, difficulty: 2 + index }),
          due: null,
          ratings: [3, 1],
        })),
        now,
      );
      // Further along their curves than any card last rated Again, or with many lapses.
      await addCards(
        [0.5, 0.6, 0.7].map((stability, index) => ({
          deck: 'deck-b',
          state: stateText({ lastReview: at(now, -9 * DAY_MS), stability, lapses: index }),
          due: null,
          ratings: [3],
        })),
        now,
      );
      const db = await getDatabase();
      await db.execute('PRAGMA foreign_keys = OFF');
      try {
        await addCards(
          Array.from({ length: inGoneDeck }, () => ({
            deck: 'deck-gone',
            state: stateText({ lastReview, stability: 3 }),
            due: null,
            ratings: [1],
          })),
          now,
        );
      } finally {
        await db.execute('PRAGMA foreign_keys = ON');
      }
      const statistics = await expectSameFigures(now);
      const others = statistics.insights.problemCards.filter((card) => card.deckId === 'deck-b');
      expect(others).toHaveLength(Math.max(0, 5 - inDecks));
    },
  );

  it('reads a repeated or escaped key as JavaScript does: the last one counts', async () => {
    const now = new Date(2026, 6, 15, 9, 30);
    await resetCollection();
    const lastReview = at(now, -DAY_MS);
    const fresh = `"stability":500,"difficulty":5,"lapses":0,"last_review":"${lastReview}"`;
    // To SQLite's JSON path both are a fresh reviewed card; JavaScript reads the last key, New.
    const [repeated, escaped] = await addCards(
      [`{"state":2,${fresh},"state":0}`, `{"state":2,${fresh},"st\\u0061te":0}`].map((state) => ({
        state,
        due: null,
        ratings: [3],
      })),
      now,
    );
    await addCards(
      [1, 2, 3, 4, 5].map((lapses) => ({
        state: stateText({ lastReview, stability: 500, lapses: 1 + lapses }),
        due: null,
        ratings: [3],
      })),
      now,
    );
    const statistics = await expectSameFigures(now);
    expect(statistics.insights.problemCards.slice(0, 2)).toMatchObject([
      { id: repeated, retrievability: 0 },
      { id: escaped, retrievability: 0 },
    ]);
  });

  it('takes the latest of two reviews at the same instant by review id', async () => {
    const now = new Date(2026, 6, 15, 9, 30);
    await resetCollection();
    const [lastAgain, lastGood] = await addCards(
      [0.5, 0.6].map((stability) => ({
        state: stateText({ lastReview: at(now, -9 * DAY_MS), stability }),
        due: null,
      })),
      now,
    );
    await addTiedReviews(lastAgain, at(now, -DAY_MS), { 'tie-a': 3, 'tie-b': 1 });
    await addTiedReviews(lastGood, at(now, -DAY_MS), { 'tie-c': 1, 'tie-d': 3 });
    const statistics = await expectSameFigures(now);
    // The other card is further along its curve, but not last rated Again.
    expect(statistics.insights.problemCards.map((card) => card.id)).toEqual([lastAgain, lastGood]);
  });

  it('counts no card of a deck that is gone, and a deck without cards', async () => {
    const now = new Date(2026, 6, 15, 9, 30);
    await buildCollection(now, (index) => index % 2 === 0);
    const db = await getDatabase();
    await db.execute('PRAGMA foreign_keys = OFF');
    try {
      await addCards(
        [
          {
            deck: 'deck-gone',
            state: stateText({ lastReview: at(now, -40 * DAY_MS), stability: 0.5, lapses: 5 }),
            due: at(now, -DAY_MS),
            ratings: [1],
          },
        ],
        now,
      );
    } finally {
      await db.execute('PRAGMA foreign_keys = ON');
    }
    const statistics = await expectSameFigures(now);
    expect(statistics.overview.decks.at(-1)).toMatchObject({ name: 'Empty', cardCount: 0 });
    expect(statistics.insights.problemCards.map((card) => card.deckId)).not.toContain('deck-gone');
  });
});

describe("the right panel's month", () => {
  it('counts the reviews of its local days, up to the minute before and after', async () => {
    await resetCollection();
    const [card] = await addCards([{ state: null, due: null }], new Date());
    const db = await getDatabase();
    const times = [
      new Date(2026, 4, 31, 23, 50), // May
      new Date(2026, 5, 1, 0, 10),
      new Date(2026, 5, 15, 12, 0),
      new Date(2026, 5, 30, 23, 50),
      new Date(2026, 6, 1, 0, 10), // July
    ];
    for (const [index, time] of times.entries()) {
      await db.execute(
        `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
           state_after, log_json) VALUES ($1, $2, 3, $3, $3, 2, 2, '{}')`,
        [`month-${index}`, card, time.toISOString()],
      );
    }
    const june = await loadCalendarMonth(2026, 5, new Date(2026, 6, 1, 12, 0));
    expect(june.activity).toEqual([
      { date: '2026-06-01', reviews: 1 },
      { date: '2026-06-15', reviews: 1 },
      { date: '2026-06-30', reviews: 1 },
    ]);
    expect(june).toMatchObject({ currentStreak: 2, streakDates: ['2026-07-01', '2026-06-30'] });
  });
});

// The statistics screen's reads. A collection can hold 100,000 cards and 1,000,000 reviews, so
// the figures are counted in SQL and only a few rows come back: the decks with their counts, and
// the cards that may be among the problem cards or whose stored values JavaScript must read
// itself (see cardStateSql.ts). The cards are walked in id order where they are joined with their
// review summaries, which lie in that order, and along the deck indexes for everything else.
import { accuracyPercent, dueByNowSql, isDueAt } from '@/data/reviewFigures';
import { getDatabase, type Database } from '@/data/database';
import { REVIEW_DAYS_SQL } from '@/data/reviewDays';
import { RATING_TOTALS_SQL } from '@/data/reviewCounts';
import {
  CARD_CLASS,
  CARD_DIFFICULTY,
  CARD_DUE_MS,
  CARD_LAPSES,
  CARD_LAST_REVIEW_MS,
  CARD_STABILITY,
  CARD_DECK_CLASS_INDEX,
  CARD_DECK_DUE_INDEX,
  CARD_STATISTICS_INDEX,
  CardClass,
  ODD_DUE,
} from './cardStateSql';
import {
  forecastDays,
  forecastPosition,
  problemRetrievabilityBound,
  selectProblemCards,
  trackCard,
  type ForecastDay,
  type InsightCardRow,
  type ProblemCard,
  type RatingCounts,
  type TrackedCard,
} from './figures';
import { addLocalDays, computeStreakStats } from '@/data/reviewDays';

export interface DeckPerformance {
  id: string;
  name: string;
  cardCount: number;
  reviewCount: number;
  dueCount: number;
  accuracy: number;
}

export interface StatisticsOverview {
  totalDecks: number;
  totalCards: number;
  totalReviews: number;
  accuracy: number;
  currentStreak: number;
  longestStreak: number;
  ratings: RatingCounts;
  decks: DeckPerformance[];
}

export interface StatisticsInsights {
  reviewedCards: number;
  dueCards: number;
  problemCards: ProblemCard[];
  forecast: ForecastDay[];
}

/**
 * Each card's reviews in one row (card_review_summary, kept by a trigger on every review insert,
 * removed with the card): how many, how many rated 3 or more (Good and Easy, as the accuracy
 * counts them), how many Again, and the latest rating. Reviews are never changed or removed
 * without their card, so the row stays exact; reading it spares a million-row walk per load.
 */
const SUMMARY = 'card_review_summary';

export const TOTALS_SQL = `SELECT (SELECT COUNT(*) FROM decks) AS decks,
  (SELECT COUNT(*) FROM cards) AS cards`;

/** Reviews per stored rating, along the rating index; Good and Easy count as successful. */
export const RATINGS_SQL = `SELECT rating, COUNT(*) AS count, rating >= 3 AS successful
  FROM reviews GROUP BY rating`;

const summaryValue = (column: string, card: string) =>
  `(SELECT ${column} FROM ${SUMMARY} WHERE card_id = ${card})`;
const latestRating = (card: string) => summaryValue('latest_rating', card);
const againCount = (card: string) => `coalesce(${summaryValue('again_count', card)}, 0)`;

/**
 * A card's whole days since its last review (as the library counts them, never below 0), from
 * its class, its last review in milliseconds and now.
 */
const elapsedDays = (cardClass: string, lastReview: string, now: string) =>
  `CASE WHEN ${cardClass} = ${CardClass.Reviewed}
    THEN max((CAST(${now} AS INTEGER) - ${lastReview}) / 86400000, 0) END`;

/**
 * A card's position on the forgetting curve, elapsed days per day of stability: the greater, the
 * lower its retrievability. New cards, whose retrievability is 0, come before all (at a finite
 * position, which JSON can carry).
 */
const NEW_POSITION = 1e300;
const curvePosition = (cardClass: string, lastReview: string, stability: string, now: string) =>
  `CASE ${cardClass} WHEN ${CardClass.New} THEN ${NEW_POSITION}
    ELSE (${elapsedDays(cardClass, lastReview, now)}) * 1.0 / ${stability} END`;

/** The cards of deck `d.id` in `index` that meet `condition`. */
const deckCards = (index: string, condition: string, columns = 'COUNT(*)') =>
  `(SELECT ${columns} FROM cards INDEXED BY ${index} WHERE deck_id = d.id AND ${condition})`;
/** The plain deck index, the smallest one to count a deck's cards along. */
const CARD_DECK_INDEX = 'idx_cards_deck_id';
const DUE = CARD_DUE_MS;
const dueCount = (condition: string) => deckCards(CARD_DECK_DUE_INDEX, condition);

/**
 * One row per deck, decks without cards included, in the order the screen lists them. The
 * reviews come from each deck's review summary (deck_review_summary, the sum of its cards'
 * summaries, kept by triggers). All else is counted per deck along the deck indexes, each count
 * walking only its own entries: the cards, the tracked cards, the cards JavaScript must read itself (state or due time) and the due times
 * that only datetime() reads; the cards never scheduled, those due by now in whole seconds (as
 * datetime() compares), those due by now ($1) and those due in each of the seven spans up to the
 * next seven local midnights ($2 … $8), summed up to each midnight.
 */
export const CARDS_BY_DECK_SQL = `WITH by_deck AS MATERIALIZED (    SELECT d.id, d.name, ${deckCards(CARD_DECK_INDEX, '1')} AS cards,
      ${deckCards(CARD_DECK_CLASS_INDEX, `${CARD_CLASS} > 0`)} AS tracked,
      ${deckCards(
        CARD_DECK_DUE_INDEX,
        `${DUE} = '${ODD_DUE}'`,
        `total(${dueByNowSql()})`,
      )} AS odd_due_now,
      (SELECT json_group_array(id) FROM (
        SELECT rowid, id FROM cards INDEXED BY ${CARD_DECK_CLASS_INDEX}
          WHERE deck_id = d.id AND ${CARD_CLASS} IS NULL
        UNION SELECT rowid, id FROM cards INDEXED BY ${CARD_DECK_DUE_INDEX}
          WHERE deck_id = d.id AND ${DUE} = '${ODD_DUE}')) AS odd_ids,
      ${dueCount(`${DUE} IS NULL`)} AS unscheduled,
      ${dueCount(`${DUE} < (unixepoch('now') + 1) * 1000`)} AS due_by_second,
      ${dueCount(`${DUE} <= $1`)} AS due_now,
      ${dueCount(`${DUE} > $1 AND ${DUE} < $2`)} AS span_1,
      ${[2, 3, 4, 5, 6, 7]
        .map((day) => `${dueCount(`${DUE} >= $${day} AND ${DUE} < $${day + 1}`)} AS span_${day}`)
        .join(',\n      ')}
    FROM decks AS d
  )
  SELECT t.id, t.name, t.cards AS card_count,
    t.unscheduled + t.due_by_second + t.odd_due_now AS due_count,
    coalesce(g.review_count, 0) AS review_count, coalesce(g.successful_count, 0) AS successful,
    t.tracked, t.unscheduled, t.due_now,
    ${[1, 2, 3, 4, 5, 6, 7]
      .map(
        (day) =>
          `t.due_now + ${Array.from({ length: day }, (_, span) => `t.span_${span + 1}`).join(' + ')} AS before_${day}`,
      )
      .join(',\n    ')},
    t.odd_ids
  FROM by_deck AS t LEFT JOIN deck_review_summary AS g ON g.deck_id = t.id
  ORDER BY review_count DESC, t.name ASC`;

/** The columns the candidates are chosen by; $2 is now in milliseconds. */
const CANDIDATE_COLUMNS = `c.rowid AS row, c.id, ${CARD_CLASS} AS class,
  ${elapsedDays(CARD_CLASS, CARD_LAST_REVIEW_MS, '$2')} AS days,
  ${CARD_STABILITY} AS stability, ${CARD_DIFFICULTY} AS difficulty,
  ${curvePosition(CARD_CLASS, CARD_LAST_REVIEW_MS, CARD_STABILITY, '$2')} AS position`;

/**
 * A band keeps the cards at or after the fifth card's position, less what rounding in the library
 * (stability to 8 decimals, retrievability to 8 decimals) can make up, so that every card that
 * could tie with or come before the fifth stays in.
 */
const BAND_SHARE = 1e-4;
const BAND_ALLOWANCE = 1e-6;
const bandFloor = (fifth: string) =>
  `position >= ${fifth} OR position >= ${fifth} * (1 - ${BAND_SHARE}) - ${BAND_ALLOWANCE}`;

/**
 * The card `c` belongs to a deck. The plus keeps SQLite from seeking the statistics index once
 * per deck for every card instead of checking the deck after the card.
 */
const IN_A_DECK = '+c.deck_id IN (SELECT id FROM decks)';

/**
 * The cards that may be among the five problem cards, and those listed in $1, with what the
 * problem cards show. First the cards of a deck last rated Again, found through their review
 * summaries (in card order, as the index their state is read from), and of these the band of the
 * first five by retrievability: every card that could tie with or come before the fifth. When
 * fewer than five cards were last rated Again, also the first five of the other problem cards:
 * New, retrievability below 0.8 (position at least $3) or two lapses; with five or more, the
 * cards are not walked for them at all. Among cards whose retrievability is certainly equal (the
 * same days and stability, or no day elapsed), only the five that the Again count and difficulty
 * put first can matter.
 */
export const CANDIDATES_SQL = `WITH again AS MATERIALIZED (
    SELECT ${CANDIDATE_COLUMNS}, s.again_count, 1 AS last_again
    FROM ${SUMMARY} AS s CROSS JOIN cards AS c INDEXED BY ${CARD_STATISTICS_INDEX}
      ON c.id = s.card_id
    WHERE s.latest_rating IS 1 AND ${CARD_CLASS} > 0 AND ${IN_A_DECK}
  ), again_fifth AS (
    SELECT position FROM again ORDER BY position DESC LIMIT 1 OFFSET 4
  ), other AS MATERIALIZED (
    SELECT ${CANDIDATE_COLUMNS}, ${againCount('c.id')} AS again_count, 0 AS last_again
    FROM (SELECT COUNT(*) AS count FROM again) AS k
      CROSS JOIN cards AS c INDEXED BY ${CARD_STATISTICS_INDEX}
    WHERE k.count < 5 AND ${CARD_CLASS} > 0
      AND (${CARD_CLASS} = ${CardClass.New} OR ${CARD_LAPSES} >= 2
        OR ${curvePosition(CARD_CLASS, CARD_LAST_REVIEW_MS, CARD_STABILITY, '$2')} >= $3)
      AND ${IN_A_DECK} AND c.id NOT IN (SELECT id FROM again)
  ), other_fifth AS (
    SELECT position FROM other ORDER BY position DESC LIMIT 1 OFFSET 4
  ), band AS (
    SELECT * FROM again WHERE NOT EXISTS (SELECT 1 FROM again_fifth)
      OR ${bandFloor('(SELECT position FROM again_fifth)')}
    UNION ALL
    SELECT * FROM other WHERE NOT EXISTS (SELECT 1 FROM other_fifth)
      OR ${bandFloor('(SELECT position FROM other_fifth)')}
  ), ranked AS (
    SELECT band.id, row_number() OVER (
      PARTITION BY last_again, class, CASE WHEN class = ${CardClass.Reviewed} THEN days END,
        CASE WHEN class = ${CardClass.Reviewed} AND days > 0 THEN stability END
      ORDER BY again_count DESC, difficulty DESC, row) AS place
    FROM band
  ), chosen AS (
    SELECT id FROM ranked WHERE place <= 5 UNION SELECT value FROM json_each($1)
  )
  SELECT c.id, c.deck_id, d.name AS deck_name, c.front, c.fsrs_state, c.next_review_at,
    ${latestRating('c.id')} AS latest_rating, ${againCount('c.id')} AS again_count,
    ${CARD_CLASS} AS class, ${CARD_DUE_MS} = '${ODD_DUE}' AS odd_due
  FROM chosen JOIN cards AS c ON c.id = chosen.id JOIN decks AS d ON d.id = c.deck_id
  ORDER BY c.rowid`;

interface TotalsRow {
  decks: number;
  cards: number;
}

interface RatingRow {
  rating: unknown;
  count: number;
  successful: number;
}

interface RatingTotalsRow {
  reviews: number;
  again: number;
  hard: number;
  good: number;
  easy: number;
}

interface DeckRow {
  id: string;
  name: string;
  card_count: number;
  due_count: number;
  review_count: number;
  successful: number;
  tracked: number;
  unscheduled: number;
  due_now: number;
  before_1: number;
  before_2: number;
  before_3: number;
  before_4: number;
  before_5: number;
  before_6: number;
  before_7: number;
  odd_ids: string;
}

interface CandidateRow extends InsightCardRow {
  /** The card's class (cardStateSql.ts); null when only JavaScript can read its state. */
  class: number | null;
  /** 1 when only JavaScript can read its due time. */
  odd_due: number;
}

const FORECAST_DAYS = 7;

async function selectDecks(db: Database, now: Date): Promise<DeckRow[]> {
  const boundaries = Array.from({ length: FORECAST_DAYS }, (_, index) =>
    addLocalDays(now, index + 1).getTime(),
  );
  return db.select<DeckRow[]>(CARDS_BY_DECK_SQL, [now.getTime(), ...boundaries]);
}

function toDeckPerformance(row: DeckRow): DeckPerformance {
  const reviewCount = Number(row.review_count);
  return {
    id: row.id,
    name: row.name,
    cardCount: Number(row.card_count),
    reviewCount,
    dueCount: Number(row.due_count),
    accuracy: accuracyPercent({ successful: Number(row.successful), total: reviewCount }),
  };
}

function buildOverview(
  totals: TotalsRow,
  ratingRows: readonly RatingRow[],
  dayRows: ReadonlyArray<{ review_date: string }>,
  decks: readonly DeckRow[],
  now: Date,
): StatisticsOverview {
  const reviews = ratingRows.reduce((total, row) => total + Number(row.count), 0);
  const successful = ratingRows.reduce(
    (total, row) => total + (Number(row.successful) === 1 ? Number(row.count) : 0),
    0,
  );
  const ratingCount = (rating: number) =>
    Number(ratingRows.find((row) => Number(row.rating) === rating)?.count ?? 0);
  // The steps give the days newest first; the streaks count them oldest first.
  const streaks = computeStreakStats(dayRows.map((row) => row.review_date).reverse(), now);
  return {
    totalDecks: Number(totals.decks),
    totalCards: Number(totals.cards),
    totalReviews: reviews,
    accuracy: accuracyPercent({ successful, total: reviews }),
    currentStreak: streaks.current,
    longestStreak: streaks.longest,
    ratings: {
      again: ratingCount(1),
      hard: ratingCount(2),
      good: ratingCount(3),
      easy: ratingCount(4),
    },
    decks: decks.map(toDeckPerformance),
  };
}

const parseJson = <T>(text: string): T => JSON.parse(text) as T;

async function buildInsights(
  db: Database,
  decks: readonly DeckRow[],
  now: Date,
  locale: string,
  todayLabel: string,
): Promise<StatisticsInsights> {
  const oddIds = decks.flatMap((deck) => parseJson<string[]>(deck.odd_ids));
  const rows = await db.select<CandidateRow[]>(CANDIDATES_SQL, [
    oddIds,
    now.getTime(),
    problemRetrievabilityBound(),
  ]);

  const sum = (pick: (deck: DeckRow) => number) =>
    decks.reduce((total, deck) => total + Number(pick(deck)), 0);
  let reviewedCards = sum((deck) => deck.tracked);
  let dueCards = sum((deck) => deck.unscheduled) + sum((deck) => deck.due_now);
  const before = [
    sum((deck) => deck.before_1),
    sum((deck) => deck.before_2),
    sum((deck) => deck.before_3),
    sum((deck) => deck.before_4),
    sum((deck) => deck.before_5),
    sum((deck) => deck.before_6),
    sum((deck) => deck.before_7),
  ];
  const forecast = forecastDays(now, locale, todayLabel);
  forecast[0].count = sum((deck) => deck.unscheduled) + before[0];
  for (let day = 1; day < FORECAST_DAYS; day += 1) {
    forecast[day].count = before[day] - before[day - 1];
  }

  // The candidates and the cards whose state or due time only JavaScript reads.
  const tracked: TrackedCard[] = [];
  for (const row of rows) {
    const card = trackCard(row, now);
    if (card) tracked.push(card);
    if (row.class === null && card) reviewedCards += 1;
    if (Number(row.odd_due) === 1) {
      if (isDueAt(row.next_review_at, now)) dueCards += 1;
      const position = forecastPosition(row.next_review_at, now);
      if (position !== undefined) forecast[position].count += 1;
    }
  }
  return {
    reviewedCards,
    dueCards,
    problemCards: selectProblemCards(tracked),
    forecast,
  };
}

export interface Statistics {
  overview: StatisticsOverview;
  insights: StatisticsInsights;
}

/**
 * Reviews per stored rating. The summaries give them when every rating is one of the four; a
 * stored rating outside them (only a file written elsewhere holds one) is counted from the reviews.
 */
async function selectRatings(db: Database): Promise<RatingRow[]> {
  const [totals] = await db.select<RatingTotalsRow[]>(RATING_TOTALS_SQL);
  const byRating = [totals.again, totals.hard, totals.good, totals.easy].map(Number);
  if (byRating.reduce((sum, count) => sum + count, 0) !== Number(totals.reviews)) {
    return db.select<RatingRow[]>(RATINGS_SQL);
  }
  return byRating.map((count, index) => ({
    rating: index + 1,
    count,
    successful: index + 1 >= 3 ? 1 : 0,
  }));
}

interface OverviewCounts {
  totals: TotalsRow;
  ratings: RatingRow[];
  days: Array<{ review_date: string }>;
}

/**
 * The overview's remaining counts: decks, cards, ratings and the review days. Asked together,
 * so that their round trips overlap; the connection still runs them one after another.
 */
async function selectOverviewCounts(db: Database): Promise<OverviewCounts> {
  const [totals, ratings, days] = await Promise.all([
    db.select<TotalsRow[]>(TOTALS_SQL),
    selectRatings(db),
    db.select<Array<{ review_date: string }>>(REVIEW_DAYS_SQL),
  ]);
  return { totals: totals[0], ratings, days };
}

const overviewOf = (
  { totals, ratings, days }: OverviewCounts,
  decks: readonly DeckRow[],
  now: Date,
): StatisticsOverview => buildOverview(totals, ratings, days, decks, now);

/**
 * Both halves of the screen; the cards are read once for the two. The overview's counts are
 * asked beside the pass over the cards, not after the insights that wait for it.
 */
export async function loadStatistics(
  locale: string,
  todayLabel: string,
  now: Date = new Date(),
): Promise<Statistics> {
  const db = await getDatabase();
  const decksRead = selectDecks(db, now);
  const countsRead = selectOverviewCounts(db);
  // Both are awaited below; a failure of either must not go unhandled meanwhile.
  countsRead.catch(() => undefined);
  const decks = await decksRead;
  const insights = await buildInsights(db, decks, now, locale, todayLabel);
  return { overview: overviewOf(await countsRead, decks, now), insights };
}

export async function loadStatisticsOverview(now: Date = new Date()): Promise<StatisticsOverview> {
  const db = await getDatabase();
  const [decks, counts] = await Promise.all([selectDecks(db, now), selectOverviewCounts(db)]);
  return overviewOf(counts, decks, now);
}

export async function loadStatisticsInsights(
  locale: string,
  todayLabel: string,
  now: Date = new Date(),
): Promise<StatisticsInsights> {
  const db = await getDatabase();
  return buildInsights(db, await selectDecks(db, now), now, locale, todayLabel);
}

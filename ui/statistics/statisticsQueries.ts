// The statistics screen's reads. A collection can hold 100,000 cards and 1,000,000 reviews, so
// the figures are counted in SQL and only a few rows come back: the decks with their counts, and
// the cards that may be among the problem cards or whose stored values JavaScript must read
// itself (see cardStateSql.ts). Every card is visited once, in id order, which is also the order
// of the review summaries it is joined with.
import { getDatabase, type Database } from '@/data/database';
import { REVIEW_DAYS_SQL } from '@/overview/overviewQueries';
import {
  CARD_CLASS,
  CARD_DIFFICULTY,
  CARD_DUE_MS,
  CARD_LAPSES,
  CARD_LAST_REVIEW_MS,
  CARD_STABILITY,
  CARD_STATISTICS_INDEX,
  CardClass,
  ODD_DUE,
} from './cardStateSql';
import {
  computeAccuracy,
  forecastDays,
  forecastPosition,
  isDueAt,
  problemRetrievabilityBound,
  selectProblemCards,
  trackCard,
  type ForecastDay,
  type InsightCardRow,
  type ProblemCard,
  type RatingCounts,
  type TrackedCard,
} from './figures';
import { addLocalDays, computeStreakStats } from './localDays';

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

/** The reviews of every card per rating, from the summaries. */
export const RATING_TOTALS_SQL = `SELECT total(review_count) AS reviews, total(again_count) AS again,
  total(hard_count) AS hard, total(good_count) AS good, total(easy_count) AS easy
  FROM ${SUMMARY}`;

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

/**
 * One row per deck, decks without cards included, in the order the screen lists them. Beside the
 * deck's own figures (its due count compares whole seconds, as datetime() does) it counts for the
 * insights its tracked cards, the scheduled cards due by now ($1) and before each of the next
 * seven local midnights ($2 … $8), and lists the cards last rated Again with their positions on
 * the curve, and the cards JavaScript must read itself. LIMIT keeps the pass over the cards a
 * step of its own: merged into the grouping, SQLite would compute the state expressions from
 * each card's JSON again instead of taking them from the index.
 */
export const CARDS_BY_DECK_SQL = `WITH per_card AS (
    SELECT c.id, c.deck_id, ${CARD_CLASS} AS class, ${CARD_DUE_MS} AS due,
      CASE WHEN ${CARD_DUE_MS} = '${ODD_DUE}' THEN c.next_review_at END AS odd_due,
      coalesce(s.review_count, 0) AS reviews, coalesce(s.successful_count, 0) AS successful,
      CASE WHEN ${CARD_CLASS} > 0 AND s.latest_rating IS 1
        THEN ${curvePosition(CARD_CLASS, CARD_LAST_REVIEW_MS, CARD_STABILITY, '$1')} END
        AS again_position
    FROM cards AS c INDEXED BY ${CARD_STATISTICS_INDEX}
      LEFT JOIN ${SUMMARY} AS s ON s.card_id = c.id
    LIMIT -1
  ), by_deck AS (
    SELECT deck_id, COUNT(*) AS cards, total(reviews) AS reviews, total(successful) AS successful,
      COUNT(*) - COUNT(due) + total(due < (unixepoch('now') + 1) * 1000)
        + total(CASE WHEN odd_due IS NOT NULL THEN datetime(odd_due) <= datetime('now') END)
        AS due_cards,
      total(class > 0) AS tracked,
      COUNT(*) - COUNT(due) AS unscheduled,
      total(due <= $1) AS due_now,
      total(due < $2) AS before_1, total(due < $3) AS before_2, total(due < $4) AS before_3,
      total(due < $5) AS before_4, total(due < $6) AS before_5, total(due < $7) AS before_6,
      total(due < $8) AS before_7,
      json_group_array(id) FILTER (WHERE again_position IS NOT NULL) AS again_ids,
      json_group_array(again_position) FILTER (WHERE again_position IS NOT NULL)
        AS again_positions,
      json_group_array(id) FILTER (WHERE class IS NULL OR due = '${ODD_DUE}') AS odd_ids
    FROM per_card GROUP BY deck_id
  )
  SELECT d.id, d.name, coalesce(g.cards, 0) AS card_count, coalesce(g.due_cards, 0) AS due_count,
    coalesce(g.reviews, 0) AS review_count, coalesce(g.successful, 0) AS successful,
    coalesce(g.tracked, 0) AS tracked, coalesce(g.unscheduled, 0) AS unscheduled,
    coalesce(g.due_now, 0) AS due_now, coalesce(g.before_1, 0) AS before_1,
    coalesce(g.before_2, 0) AS before_2, coalesce(g.before_3, 0) AS before_3,
    coalesce(g.before_4, 0) AS before_4, coalesce(g.before_5, 0) AS before_5,
    coalesce(g.before_6, 0) AS before_6, coalesce(g.before_7, 0) AS before_7,
    coalesce(g.again_ids, '[]') AS again_ids, coalesce(g.again_positions, '[]') AS again_positions,
    coalesce(g.odd_ids, '[]') AS odd_ids
  FROM decks AS d LEFT JOIN by_deck AS g ON g.deck_id = d.id
  ORDER BY review_count DESC, d.name ASC`;

/** The columns the candidates are chosen by; $4 is now in milliseconds. */
const CANDIDATE_COLUMNS = `c.rowid AS row, c.id, ${CARD_CLASS} AS class,
  ${elapsedDays(CARD_CLASS, CARD_LAST_REVIEW_MS, '$4')} AS days,
  ${CARD_STABILITY} AS stability, ${CARD_DIFFICULTY} AS difficulty,
  ${curvePosition(CARD_CLASS, CARD_LAST_REVIEW_MS, CARD_STABILITY, '$4')} AS position`;

/**
 * A band keeps the cards at or after the fifth card's position, less what rounding in the library
 * (stability to 8 decimals, retrievability to 8 decimals) can make up, so that every card that
 * could tie with or come before the fifth stays in.
 */
const BAND_SHARE = 1e-4;
const BAND_ALLOWANCE = 1e-6;
const bandFloor = (fifth: string) =>
  `position >= ${fifth} OR position >= ${fifth} * (1 - ${BAND_SHARE}) - ${BAND_ALLOWANCE}`;

interface PlacedCard {
  id: string;
  position: number;
}

/** The band of the first five by position, as `bandFloor` keeps it; all when five or fewer. */
function firstFiveBand(cards: readonly PlacedCard[]): PlacedCard[] {
  if (cards.length <= 5) return [...cards];
  const fifth = cards.map((card) => card.position).sort((a, b) => b - a)[4];
  const floor = fifth * (1 - BAND_SHARE) - BAND_ALLOWANCE;
  return cards.filter((card) => card.position >= fifth || card.position >= floor);
}

/**
 * The cards that may be among the five problem cards, and those listed in $2, with what the
 * problem cards show. $1 lists cards last rated Again (the band of their first five, or all of
 * them when there are fewer than five): of these, the first five by retrievability and every
 * card that could tie with those. When $3 is set (fewer than five such cards), also the first
 * five of the other problem cards: New, retrievability below 0.8 (position at least $5) or two
 * lapses. Among cards whose retrievability is certainly equal (the same days and stability, or no
 * day elapsed), only the five that the Again count and difficulty put first can matter.
 */
export const CANDIDATES_SQL = `WITH again AS MATERIALIZED (
    SELECT ${CANDIDATE_COLUMNS}, 1 AS last_again
    FROM json_each($1) AS j JOIN cards AS c INDEXED BY ${CARD_STATISTICS_INDEX} ON c.id = j.value
  ), again_fifth AS (
    SELECT position FROM again ORDER BY position DESC LIMIT 1 OFFSET 4
  ), other AS MATERIALIZED (
    SELECT ${CANDIDATE_COLUMNS}, 0 AS last_again
    FROM cards AS c INDEXED BY ${CARD_STATISTICS_INDEX}
    WHERE $3 AND ${CARD_CLASS} > 0
      AND (${CARD_CLASS} = ${CardClass.New} OR ${CARD_LAPSES} >= 2
        OR ${curvePosition(CARD_CLASS, CARD_LAST_REVIEW_MS, CARD_STABILITY, '$4')} >= $5)
      AND c.deck_id IN (SELECT id FROM decks) AND c.id NOT IN (SELECT value FROM json_each($1))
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
      ORDER BY ${againCount('band.id')} DESC, difficulty DESC, row) AS place
    FROM band
  ), chosen AS (
    SELECT id FROM ranked WHERE place <= 5 UNION SELECT value FROM json_each($2)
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
  again_ids: string;
  again_positions: string;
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
    accuracy: computeAccuracy(Number(row.successful), reviewCount),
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
    accuracy: computeAccuracy(successful, reviews),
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
  const lastAgain = decks.flatMap((deck) => {
    const positions = parseJson<number[]>(deck.again_positions);
    return parseJson<string[]>(deck.again_ids).map((id, index) => ({
      id,
      position: positions[index],
    }));
  });
  // In id order, as the index the statement looks them up in.
  const againIds = firstFiveBand(lastAgain)
    .map((card) => card.id)
    .sort();
  const oddIds = decks.flatMap((deck) => parseJson<string[]>(deck.odd_ids));
  const rows = await db.select<CandidateRow[]>(CANDIDATES_SQL, [
    againIds,
    oddIds,
    lastAgain.length < 5,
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

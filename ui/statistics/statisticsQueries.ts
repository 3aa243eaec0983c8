// The statistics screen's reads: the overview's counts and the per-card insights.
import { getDatabase } from '@/data/database';
import {
  buildForecast,
  computeAccuracy,
  selectProblemCards,
  trackCard,
  type ForecastDay,
  type InsightCardRow,
  type ProblemCard,
  type RatingCounts,
  type TrackedCard,
} from './figures';
import { computeStreakStats } from './localDays';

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

interface DeckRow {
  id: string;
  name: string;
  card_count: number;
  review_count: number;
  successful: number;
  due_count: number;
}

export async function loadStatisticsOverview(now: Date = new Date()): Promise<StatisticsOverview> {
  const db = await getDatabase();
  const [totals, ratingRows, dayRows, deckRows] = await Promise.all([
    db.select<Array<{ decks: number; cards: number; reviews: number; successful: number }>>(
      `SELECT (SELECT COUNT(*) FROM decks) AS decks,
              (SELECT COUNT(*) FROM cards) AS cards,
              (SELECT COUNT(*) FROM reviews) AS reviews,
              (SELECT COUNT(*) FROM reviews WHERE rating >= 3) AS successful`,
    ),
    db.select<Array<{ rating: number; count: number }>>(
      'SELECT rating, COUNT(*) AS count FROM reviews GROUP BY rating',
    ),
    db.select<Array<{ review_date: string }>>(
      `SELECT DISTINCT date(reviewed_at, 'localtime') AS review_date
       FROM reviews
       ORDER BY review_date ASC`,
    ),
    // Cards and reviews are counted in separate subqueries: joining both at once would
    // multiply each card's reviews by the deck's cards. Reviews are grouped by card first
    // (along the card_id index), so each card is looked up once, not once per review.
    db.select<DeckRow[]>(
      `SELECT decks.id, decks.name,
              COALESCE(card_counts.card_count, 0) AS card_count,
              COALESCE(card_counts.due_count, 0) AS due_count,
              COALESCE(review_counts.review_count, 0) AS review_count,
              COALESCE(review_counts.successful, 0) AS successful
       FROM decks
       LEFT JOIN (
         SELECT deck_id, COUNT(*) AS card_count,
                SUM(CASE WHEN next_review_at IS NULL
                           OR datetime(next_review_at) <= datetime('now') THEN 1 ELSE 0 END)
                  AS due_count
         FROM cards GROUP BY deck_id
       ) AS card_counts ON card_counts.deck_id = decks.id
       LEFT JOIN (
         SELECT cards.deck_id, SUM(per_card.review_count) AS review_count,
                SUM(per_card.successful) AS successful
         FROM (
           SELECT card_id, COUNT(*) AS review_count,
                  SUM(CASE WHEN rating >= 3 THEN 1 ELSE 0 END) AS successful
           FROM reviews GROUP BY card_id
         ) AS per_card
         INNER JOIN cards ON cards.id = per_card.card_id
         GROUP BY cards.deck_id
       ) AS review_counts ON review_counts.deck_id = decks.id
       ORDER BY review_count DESC, decks.name ASC`,
    ),
  ]);
  const total = totals[0];
  const ratingCount = (rating: number) =>
    Number(ratingRows.find((row) => Number(row.rating) === rating)?.count ?? 0);
  const streaks = computeStreakStats(
    dayRows.map((row) => row.review_date),
    now,
  );
  return {
    totalDecks: Number(total.decks),
    totalCards: Number(total.cards),
    totalReviews: Number(total.reviews),
    accuracy: computeAccuracy(Number(total.successful), Number(total.reviews)),
    currentStreak: streaks.current,
    longestStreak: streaks.longest,
    ratings: {
      again: ratingCount(1),
      hard: ratingCount(2),
      good: ratingCount(3),
      easy: ratingCount(4),
    },
    decks: deckRows.map((row) => ({
      id: row.id,
      name: row.name,
      cardCount: Number(row.card_count),
      reviewCount: Number(row.review_count),
      dueCount: Number(row.due_count),
      accuracy: computeAccuracy(Number(row.successful), Number(row.review_count)),
    })),
  };
}

export async function loadStatisticsInsights(
  locale: string,
  todayLabel: string,
  now: Date = new Date(),
): Promise<StatisticsInsights> {
  const db = await getDatabase();
  const rows = await db.select<InsightCardRow[]>(
    `SELECT cards.id, cards.deck_id, decks.name AS deck_name, cards.front, cards.fsrs_state,
            cards.next_review_at,
            (SELECT reviews.rating FROM reviews WHERE reviews.card_id = cards.id
             ORDER BY reviews.reviewed_at DESC, reviews.id DESC LIMIT 1) AS latest_rating,
            (SELECT COUNT(*) FROM reviews
             WHERE reviews.card_id = cards.id AND reviews.rating = 1) AS again_count
     FROM cards
     INNER JOIN decks ON decks.id = cards.deck_id`,
  );
  const tracked: TrackedCard[] = [];
  let dueCards = 0;
  for (const row of rows) {
    const card = trackCard(row, now);
    if (card) tracked.push(card);
    if (row.next_review_at === null || new Date(row.next_review_at).getTime() <= now.getTime()) {
      dueCards += 1;
    }
  }
  return {
    reviewedCards: tracked.length,
    dueCards,
    problemCards: selectProblemCards(tracked),
    forecast: buildForecast(rows, now, locale, todayLabel),
  };
}

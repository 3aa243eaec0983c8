// The statistics screen's figures, computed in memory from the rows the queries read.
import { computeDecayFactor, type FSRS } from 'ts-fsrs';
import { createScheduler, State, type FsrsCard } from '@/study/scheduling';
import { addLocalDays, toLocalDateKey } from '@/data/reviewDays';
import { shortWeekday } from './panelQueries';

let scheduler: FSRS | null = null;

/**
 * Only the recall probability is read, which the target retention does not enter; it is fixed
 * at 0.9 so that the figure never depends on the settings.
 */
function statisticsScheduler(): FSRS {
  scheduler ??= createScheduler(0.9);
  return scheduler;
}

/** Below this recall probability a card is a problem card. */
const PROBLEM_RETRIEVABILITY = 0.8;

/**
 * The least elapsed days per day of stability at which a card's recall probability may be below
 * `PROBLEM_RETRIEVABILITY`, a little under the exact point so that the library's rounding
 * cannot put a card on the wrong side. The curve falls as that ratio grows.
 */
export function problemRetrievabilityBound(): number {
  const { decay, factor } = computeDecayFactor(statisticsScheduler().parameters.w);
  const exact = (Math.pow(PROBLEM_RETRIEVABILITY, 1 / decay) - 1) / factor;
  return exact * (1 - 1e-4) - 1e-6;
}

/** One card as the insights read it. */
export interface InsightCardRow {
  id: string;
  deck_id: string;
  deck_name: string;
  front: string;
  fsrs_state: string | null;
  next_review_at: string | null;
  /** The rating of the card's latest review; null without reviews. */
  latest_rating: number | null;
  again_count: number;
}

export interface TrackedCard {
  row: InsightCardRow;
  state: FsrsCard;
  /** From 0 to 1. */
  retrievability: number;
}

/**
 * A stored state read as stored, unrepaired: the statistics take most cards' figures from SQL
 * over the raw JSON (cardStateSql.ts) and must read the rest exactly alike. Scheduling reads
 * states through the repairing reader of the study instead.
 */
function parseStateAsStored(text: string): FsrsCard {
  const stored = JSON.parse(text) as Record<string, unknown>;
  const card: Record<string, unknown> = { ...stored, due: new Date(String(stored.due)) };
  if (typeof stored.last_review === 'string' && stored.last_review !== '') {
    card.last_review = new Date(stored.last_review);
  } else {
    delete card.last_review;
  }
  return card as FsrsCard;
}

/**
 * The card with its parsed state and recall probability now, or null when its state cannot be
 * read: none stored, not JSON, or a reviewed state without `last_review` (a restored backup can
 * hold one), from which the library cannot tell the elapsed days.
 */
export function trackCard(row: InsightCardRow, now: Date): TrackedCard | null {
  if (row.fsrs_state === null || row.fsrs_state === '') return null;
  let state: FsrsCard;
  try {
    state = parseStateAsStored(row.fsrs_state);
  } catch {
    return null;
  }
  if (state.state !== State.New && !(state.last_review instanceof Date)) return null;
  let retrievability: number;
  try {
    retrievability = Number(statisticsScheduler().get_retrievability(state, now, false));
  } catch {
    return null;
  }
  if (!Number.isFinite(retrievability)) return null;
  return { row, state, retrievability };
}

export interface ProblemCard {
  id: string;
  deckId: string;
  deckName: string;
  front: string;
  /** Whole percent. */
  retrievability: number;
  difficulty: number;
  lapses: number;
  errors: number;
  dueAt: string | null;
}

const AGAIN = 1;
const PROBLEM_LIMIT = 5;

const isProblem = (card: TrackedCard): boolean =>
  card.row.latest_rating === AGAIN ||
  card.retrievability < PROBLEM_RETRIEVABILITY ||
  card.state.lapses >= 2;

/** The cards that most need practice: last forgotten first, then the least likely recalled. */
export function selectProblemCards(tracked: readonly TrackedCard[]): ProblemCard[] {
  return tracked
    .filter(isProblem)
    .sort((a, b) => {
      const againA = a.row.latest_rating === AGAIN ? 0 : 1;
      const againB = b.row.latest_rating === AGAIN ? 0 : 1;
      return (
        againA - againB ||
        a.retrievability - b.retrievability ||
        Number(b.row.again_count) - Number(a.row.again_count) ||
        b.state.difficulty - a.state.difficulty
      );
    })
    .slice(0, PROBLEM_LIMIT)
    .map((card) => ({
      id: card.row.id,
      deckId: card.row.deck_id,
      deckName: card.row.deck_name,
      front: card.row.front,
      retrievability: Math.round(card.retrievability * 100),
      difficulty: Math.round(card.state.difficulty * 10) / 10,
      lapses: card.state.lapses,
      errors: Number(card.row.again_count),
      dueAt: card.row.next_review_at,
    }));
}

export interface ForecastDay {
  key: string;
  label: string;
  count: number;
}

/** The seven days from today, without cards; today carries the today label. */
export function forecastDays(now: Date, locale: string, todayLabel: string): ForecastDay[] {
  return [0, 1, 2, 3, 4, 5, 6].map((ahead) => {
    const day = addLocalDays(now, ahead);
    return {
      key: toLocalDateKey(day),
      label: ahead === 0 ? todayLabel : shortWeekday(day, locale),
      count: 0,
    };
  });
}

/**
 * The forecast day a card counts for, 0 (today) to 6; none when it is due later. Unscheduled
 * and overdue cards count today.
 */
export function forecastPosition(dueAt: string | null, now: Date): number | undefined {
  const due = dueAt === null ? null : new Date(dueAt);
  if (due === null || due.getTime() < now.getTime()) return 0;
  const key = toLocalDateKey(due);
  for (let ahead = 0; ahead < 7; ahead += 1) {
    if (toLocalDateKey(addLocalDays(now, ahead)) === key) return ahead;
  }
  return undefined;
}

/** Cards due on each of the next seven local days; unscheduled and overdue cards count today. */
export function buildForecast(
  rows: readonly Pick<InsightCardRow, 'next_review_at'>[],
  now: Date,
  locale: string,
  todayLabel: string,
): ForecastDay[] {
  const days = forecastDays(now, locale, todayLabel);
  for (const row of rows) {
    const position = forecastPosition(row.next_review_at, now);
    if (position !== undefined) days[position].count += 1;
  }
  return days;
}

/** Bar height in px: a stub for 0, else at least 12 and at most 72. */
export function forecastBarHeight(count: number, largest: number): number {
  if (count === 0) return 3;
  return Math.max(12, (count / Math.max(1, largest)) * 72);
}

/** The day with the most cards, the earliest among equals; none when nothing is due. */
export function busiestDay(days: readonly ForecastDay[]): ForecastDay | undefined {
  let busiest: ForecastDay | undefined;
  for (const day of days) {
    if (day.count > 0 && (!busiest || day.count > busiest.count)) busiest = day;
  }
  return busiest;
}

export interface RatingCounts {
  again: number;
  hard: number;
  good: number;
  easy: number;
}

/** Each share rounded by itself, so the four need not add up to 100. */
export function ratingShares(ratings: RatingCounts): RatingCounts {
  const total = ratings.again + ratings.hard + ratings.good + ratings.easy;
  const share = (count: number) => (total === 0 ? 0 : Math.round((count / total) * 100));
  return {
    again: share(ratings.again),
    hard: share(ratings.hard),
    good: share(ratings.good),
    easy: share(ratings.easy),
  };
}

export type DeckStatus = 'new' | 'stable' | 'okay' | 'attention';

export function deckStatus(deck: {
  reviewCount: number;
  accuracy: number;
  dueCount: number;
}): DeckStatus {
  if (deck.reviewCount === 0) return 'new';
  if (deck.accuracy >= 85 && deck.dueCount === 0) return 'stable';
  if (deck.accuracy >= 70) return 'okay';
  return 'attention';
}

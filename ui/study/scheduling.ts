// FSRS-6 through the scheduler library: the parameter record, the stored state format of
// `cards.fsrs_state`, the due previews of the four ratings and one rating's outcome.
import {
  createEmptyCard,
  fsrs,
  generatorParameters,
  Rating,
  State,
  type Card,
  type FSRS,
  type Grade,
} from 'ts-fsrs';
import { getCachedSettings } from '@/settings/settings';

export { Rating, State };

/** The library's card record, plus any keys a stored state carried beyond it. */
export type FsrsCard = Card & Record<string, unknown>;

/** 1 Again, 2 Hard, 3 Good, 4 Easy; the library's Manual is never produced. */
export type ReviewRating = Grade;

export const REVIEW_RATINGS: readonly ReviewRating[] = [
  Rating.Again,
  Rating.Hard,
  Rating.Good,
  Rating.Easy,
];

export interface DuePreview {
  rating: ReviewRating;
  due: Date;
}

export interface RatingOutcome {
  nextCard: FsrsCard;
  reviewLogJson: string;
}

/** A new scheduler for each preview and rating, so a changed retention is never missed. */
export function createScheduler(requestRetention: number): FSRS {
  return fsrs(
    generatorParameters({
      request_retention: requestRetention,
      maximum_interval: 36500,
      // The library's default is off.
      enable_fuzz: true,
      enable_short_term: true,
      learning_steps: ['1m', '10m'],
      relearning_steps: ['10m'],
    }),
  );
}

/** The JSON of `cards.fsrs_state`: every key of the record, times as ISO text. */
export function serializeFsrsCard(card: FsrsCard): string {
  return JSON.stringify({
    ...card,
    due: card.due.toISOString(),
    last_review: card.last_review ? card.last_review.toISOString() : null,
  });
}

/**
 * A stored state, or a new card due at `now` when there is none. Text that is not JSON throws:
 * a session must not study a card whose schedule it cannot read.
 */
export function parseFsrsCard(text: string | null | undefined, now: Date = new Date()): FsrsCard {
  if (text === null || text === undefined || text === '') return createEmptyCard(now) as FsrsCard;
  const stored = JSON.parse(text) as Record<string, unknown>;
  const card: Record<string, unknown> = { ...stored, due: new Date(String(stored.due)) };
  if (typeof stored.last_review === 'string' && stored.last_review !== '') {
    card.last_review = new Date(stored.last_review);
  } else {
    delete card.last_review;
  }
  return card as FsrsCard;
}

export function previewDueDates(
  card: FsrsCard,
  requestRetention: number,
  now: Date = new Date(),
): DuePreview[] {
  const outcomes = createScheduler(requestRetention).repeat(card, now);
  return REVIEW_RATINGS.map((rating) => ({ rating, due: outcomes[rating].card.due }));
}

/** With the cached settings' retention: the rating itself re-reads the stored one. */
export function previewCardDueDates(card: FsrsCard): DuePreview[] {
  return previewDueDates(card, getCachedSettings().requestRetention);
}

export function applyRating(
  card: FsrsCard,
  rating: ReviewRating,
  requestRetention: number,
  now: Date,
): RatingOutcome {
  const { card: nextCard, log } = createScheduler(requestRetention).next(card, now, rating);
  const reviewLogJson = JSON.stringify({
    ...log,
    due: log.due.toISOString(),
    review: log.review.toISOString(),
  });
  return { nextCard: nextCard as FsrsCard, reviewLogJson };
}

// FSRS-6 through the scheduler library: the parameter record, the stored state format of
// `cards.fsrs_state`, the due previews of the four ratings and one rating's outcome.
import { fsrs, generatorParameters, Rating, State, type FSRS, type Grade } from 'ts-fsrs';
import { getCachedSettings } from '@/settings/settings';
import { fsrsCardFault, readFsrsState, type FsrsCard } from './fsrsState';

export { Rating, State };
export type { FsrsCard };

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

/**
 * The JSON of `cards.fsrs_state`: every key of the record, times as ISO text. A card with a
 * field of the wrong type or out of range throws: a rating must fail rather than store it.
 */
export function serializeFsrsCard(card: FsrsCard): string {
  const fault = fsrsCardFault(card);
  if (fault !== null) throw new Error(`FSRS state has an invalid ${fault}`);
  return JSON.stringify({
    ...card,
    due: card.due.toISOString(),
    last_review: card.last_review ? card.last_review.toISOString() : null,
  });
}

/**
 * A stored state through the one validating reader (`readFsrsState`): a new card due at `now`
 * when there is none or it cannot be read as a schedule; never throws.
 */
export function parseFsrsCard(text: string | null | undefined, now: Date = new Date()): FsrsCard {
  return readFsrsState(text, now).card;
}

export function previewDueDates(
  card: FsrsCard,
  requestRetention: number,
  now: Date = new Date(),
): DuePreview[] {
  const outcomes = createScheduler(requestRetention).repeat(card, now);
  return REVIEW_RATINGS.map((rating) => ({ rating, due: outcomes[rating].card.due }));
}

/**
 * With the cached settings' retention: the rating itself re-reads the stored one. Called while
 * rendering, so a card the scheduler refuses gives no previews instead of a thrown render.
 */
export function previewCardDueDates(card: FsrsCard): DuePreview[] {
  try {
    return previewDueDates(card, getCachedSettings().requestRetention);
  } catch (error) {
    console.error('[KORVAN Dedod] Due previews could not be computed:', error);
    return [];
  }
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

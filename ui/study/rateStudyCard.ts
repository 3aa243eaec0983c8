// Storing one rating: the card's new schedule and its review row, written together.
import { getDatabase } from '@/data/database';
import { runTransactionScript, scriptValue } from '@/data/transactionScript';
import { fireWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import { currentSettings } from '@/settings/settings';
import { applyRating, serializeFsrsCard, type FsrsCard, type ReviewRating } from './scheduling';
import type { StudyCard } from './studyCards';

export interface SaveReviewInput {
  studyCard: StudyCard;
  rating: ReviewRating;
  nextCard: FsrsCard;
  reviewLogJson: string;
  reviewedAt: Date;
}

// A card that is gone matches no row; the review insert then fails on its foreign key, and the
// whole write is undone.
const SAVE_STATEMENTS = [
  `UPDATE cards SET fsrs_state = ${scriptValue(1)}, next_review_at = ${scriptValue(2)},
     last_review_at = ${scriptValue(3)}
   WHERE id = ${scriptValue(0)}`,
  `INSERT INTO reviews
     (id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json)
   VALUES (${scriptValue(4)}, ${scriptValue(0)}, ${scriptValue(5)}, ${scriptValue(3)},
     ${scriptValue(2)}, ${scriptValue(6)}, ${scriptValue(7)}, ${scriptValue(8)})`,
];

/**
 * The card's schedule and the review row in one transaction: a schedule that moved without its
 * review would make the statistics disagree with it.
 */
export async function saveReview({
  studyCard,
  rating,
  nextCard,
  reviewLogJson,
  reviewedAt,
}: SaveReviewInput): Promise<void> {
  const due = nextCard.due.toISOString();
  const reviewed = reviewedAt.toISOString();
  await runTransactionScript(await getDatabase(), SAVE_STATEMENTS, [
    studyCard.id,
    serializeFsrsCard(nextCard),
    due,
    reviewed,
    crypto.randomUUID(),
    rating,
    studyCard.fsrsCard.state,
    nextCard.state,
    reviewLogJson,
  ]);
}

/**
 * Rates with the stored retention, read from the settings' one cached copy (no query of its
 * own: the write is the rating's only call to the database); the next state.
 */
export async function rateStudyCard(card: StudyCard, rating: ReviewRating): Promise<FsrsCard> {
  const { requestRetention } = await currentSettings();
  const reviewedAt = new Date();
  const { nextCard, reviewLogJson } = applyRating(
    card.fsrsCard,
    rating,
    requestRetention,
    reviewedAt,
  );
  try {
    await saveReview({ studyCard: card, rating, nextCard, reviewLogJson, reviewedAt });
  } catch (error) {
    console.error('[KORVAN Dedod] Review konnte nicht gespeichert werden:', error);
    throw error;
  }
  fireWindowEvent(REVIEW_SAVED);
  return nextCard;
}

import { describe, expect, it } from 'vitest';
import {
  applyRating,
  parseFsrsCard,
  previewDueDates,
  Rating,
  serializeFsrsCard,
  State,
  type FsrsCard,
} from './scheduling';
import { formatCountdown, formatDueIn } from './timeLabels';

const T0 = new Date('2025-03-01T10:00:00.000Z');
const MINUTE = 60_000;

function minutesAfter(date: Date, start = T0): number {
  return (date.getTime() - start.getTime()) / MINUTE;
}

function reviewCard(): FsrsCard {
  // New → Easy gives a card in Review.
  return applyRating(parseFsrsCard(null, T0), Rating.Easy, 0.9, T0).nextCard;
}

describe('the stored state', () => {
  it('reads a missing state as a new card due at the given time', () => {
    for (const text of [null, undefined, '']) {
      const card = parseFsrsCard(text, T0);
      expect(card).toMatchObject({ state: State.New, reps: 0, lapses: 0, stability: 0 });
      expect(card.due).toEqual(T0);
      expect(card.last_review).toBeUndefined();
    }
  });

  it.each([null, ''])('reads a last review of %j as none, and writes it back as null', (last) => {
    const stored = JSON.stringify({
      ...JSON.parse(serializeFsrsCard(reviewCard())),
      last_review: last,
    });
    const card = parseFsrsCard(stored);
    expect('last_review' in card).toBe(false);
    expect(JSON.parse(serializeFsrsCard(card)).last_review).toBeNull();
  });

  it('keeps keys beyond the record through a rating', () => {
    const stored = JSON.stringify({ ...JSON.parse(serializeFsrsCard(reviewCard())), origin: 'x' });
    const { nextCard } = applyRating(parseFsrsCard(stored), Rating.Good, 0.9, new Date());
    expect(JSON.parse(serializeFsrsCard(nextCard)).origin).toBe('x');
  });

  // A state that is not JSON once failed the whole deck's load: it reads as a new card now.
  it('reads a state that is not JSON as a new card due at the given time', () => {
    const card = parseFsrsCard('{nope', T0);
    expect(card).toMatchObject({ state: State.New, reps: 0, stability: 0 });
    expect(card.due).toEqual(T0);
  });

  it('refuses to write a state with a non-finite or mistyped field', () => {
    for (const fault of [{ stability: Number.NaN }, { difficulty: null }, { reps: '3' }]) {
      const card = { ...reviewCard(), ...fault } as FsrsCard;
      expect(() => serializeFsrsCard(card)).toThrow();
    }
  });

  it('writes times as 24-character ISO text', () => {
    const stored = JSON.parse(serializeFsrsCard(reviewCard()));
    expect(stored.due).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(stored.last_review).toBe(T0.toISOString());
  });
});

describe('the outcomes', () => {
  it('previews 1, 6 and 10 minutes and days for a new card', () => {
    const previews = previewDueDates(parseFsrsCard(null, T0), 0.9, T0);
    expect(previews.map((preview) => preview.rating)).toEqual([1, 2, 3, 4]);
    expect(previews.slice(0, 3).map((preview) => minutesAfter(preview.due))).toEqual([1, 6, 10]);
    expect(minutesAfter(previews[3]!.due)).toBeGreaterThanOrEqual(24 * 60);
  });

  it('sends a Review card rated Again to relearning for 10 minutes, one lapse more', () => {
    const card = reviewCard();
    const now = new Date(card.due.getTime() + MINUTE);
    const { nextCard, reviewLogJson } = applyRating(card, Rating.Again, 0.9, now);
    expect(nextCard.state).toBe(State.Relearning);
    expect(nextCard.lapses).toBe(card.lapses + 1);
    expect(minutesAfter(nextCard.due, now)).toBe(10);
    expect(JSON.parse(reviewLogJson)).toMatchObject({ rating: 1, state: State.Review });
  });

  it('gives a relearning card rated Hard 15 minutes', () => {
    const card = reviewCard();
    const lapse = new Date(card.due.getTime() + MINUTE);
    const relearning = applyRating(card, Rating.Again, 0.9, lapse).nextCard;
    const { nextCard } = applyRating(relearning, Rating.Hard, 0.9, lapse);
    expect(nextCard.state).toBe(State.Relearning);
    expect(minutesAfter(nextCard.due, lapse)).toBe(15);
  });
});

describe('time labels', () => {
  const NOW = new Date('2025-03-01T10:00:00.000Z');
  const at = (minutes: number) => new Date(NOW.getTime() + minutes * MINUTE);
  it.each([
    { minutes: -30, de: '1 Min.', en: '1 min' },
    { minutes: 0.2, de: '1 Min.', en: '1 min' },
    { minutes: 59, de: '59 Min.', en: '59 min' },
    { minutes: 60, de: '1 Std.', en: '1 hr' },
    { minutes: 47 * 60, de: '47 Std.', en: '47 hr' },
    { minutes: 48 * 60, de: '2 Tg.', en: '2 days' },
    { minutes: 24 * 60 + 1, de: '25 Std.', en: '25 hr' },
  ])('labels $minutes minutes ahead', ({ minutes, de, en }) => {
    expect(formatDueIn(at(minutes), 'de-DE', NOW)).toBe(de);
    expect(formatDueIn(at(minutes), 'en-US', NOW)).toBe(en);
  });

  it.each([
    [0, '0:00'],
    [5, '0:05'],
    [65, '1:05'],
    [600, '10:00'],
  ])('counts %i seconds down as %s', (seconds, text) => {
    expect(formatCountdown(seconds)).toBe(text);
  });
});

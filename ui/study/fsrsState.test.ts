import { describe, expect, it } from 'vitest';
import { readFsrsState } from './fsrsState';
import { applyRating, previewDueDates, REVIEW_RATINGS, serializeFsrsCard } from './scheduling';

const NOW = new Date('2026-03-01T10:00:00.000Z');

/** Values a stored field has been seen to hold, or could: right, mistyped, out of range. */
const VALUES: unknown[] = [
  0,
  1,
  2,
  3,
  7,
  -1,
  0.5,
  99,
  1e300,
  '2',
  '5.0',
  ' 3 ',
  'Review',
  'garbage',
  '',
  null,
  true,
  [],
  {},
  '2026-02-20T10:00:00.000Z',
  '2026-02-30T10:00:00.000Z',
  1_700_000_000_000,
  '+275760-09-13T00:00:00.000Z',
];
const KEYS = [
  'due',
  'stability',
  'difficulty',
  'elapsed_days',
  'scheduled_days',
  'reps',
  'lapses',
  'learning_steps',
  'state',
  'last_review',
];

/** A small deterministic generator, so that a failure names a state that can be replayed. */
function random(seed: number): () => number {
  let value = seed;
  return () => {
    value = (value * 1_103_515_245 + 12_345) % 2 ** 31;
    return value / 2 ** 31;
  };
}

function isoTime(value: unknown): boolean {
  return typeof value === 'string' && /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/.test(value);
}

describe('the stored-state reader', () => {
  // Guards: a state from a backup or an older file throwing in the study screen's render, or a
  // rating storing a null, a text or a non-finite number back into the schedule.
  it(
    'reads any mix of field values into a card the scheduler previews and rates soundly',
    { timeout: 30_000 },
    () => {
      const next = random(31);
      for (let round = 0; round < 3_000; round += 1) {
        const stored: Record<string, unknown> = {};
        for (const key of KEYS) {
          if (next() < 0.15) continue;
          stored[key] = next() < 0.5 ? goodValue(key) : VALUES[Math.floor(next() * VALUES.length)];
        }
        const text = JSON.stringify(stored);
        const { card } = readFsrsState(text, NOW);
        const previews = previewDueDates(card, 0.9, NOW);
        expect(
          previews.every((preview) => Number.isFinite(preview.due.getTime())),
          text,
        ).toBe(true);
        for (const rating of REVIEW_RATINGS) {
          const written = JSON.parse(
            serializeFsrsCard(applyRating(card, rating, 0.9, NOW).nextCard),
          ) as Record<string, unknown>;
          expect(isoTime(written.due) && isoTime(written.last_review), text).toBe(true);
          for (const key of KEYS.slice(1, 9)) {
            expect(Number.isFinite(written[key]), `${key} of ${text}`).toBe(true);
          }
        }
      }
    },
  );

  it.each([
    ['a numeric text', { reps: '3' }, { reps: 3 }, 'repaired'],
    ['a state name', { state: 'Review' }, { state: 2 }, 'repaired'],
    ['a missing newer key', { learning_steps: undefined }, { learning_steps: 0 }, 'repaired'],
    ['a fractional counter', { lapses: 1.6 }, { lapses: 2 }, 'repaired'],
    ['an unknown state', { state: 7 }, { state: 0, reps: 0, stability: 0 }, 'reset'],
    ['a rated state without stability', { stability: null }, { state: 0, reps: 0 }, 'reset'],
  ])('reads %s as expected', (_name, fields, expected, verdict) => {
    const stored = {
      due: '2026-02-20T10:00:00.000Z',
      stability: 4,
      difficulty: 5,
      elapsed_days: 1,
      scheduled_days: 4,
      reps: 2,
      lapses: 0,
      learning_steps: 0,
      state: 2,
      last_review: '2026-02-16T10:00:00.000Z',
      origin: 'kept',
      ...fields,
    };
    const reading = readFsrsState(JSON.stringify(stored), NOW);
    expect(reading.verdict).toBe(verdict);
    expect(reading.card).toMatchObject({ ...expected, origin: 'kept' });
  });
});

function goodValue(key: string): unknown {
  if (key === 'due' || key === 'last_review') return '2026-02-20T10:00:00.000Z';
  if (key === 'state') return 2;
  if (key === 'stability') return 4.2;
  if (key === 'difficulty') return 5.5;
  return 1;
}

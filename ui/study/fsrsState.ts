// The one reader of a stored FSRS state (`cards.fsrs_state`) and the check of every state
// before it is written. Stored states come from backups, transfers and older files: a state is
// read field by field, repaired where the intent is plain, and otherwise read as a new card due
// now, so a card never throws into a render, never drops out of the due lists and never blocks
// its deck. Pure: no database, no settings.
import { createEmptyCard, State, type Card } from 'ts-fsrs';

/** The library's card record, plus any keys a stored state carried beyond it. */
export type FsrsCard = Card & Record<string, unknown>;

/**
 * `none`: no state stored (a new card). `valid`: read as stored. `repaired`: some fields were
 * mended (see `problems`). `reset`: unreadable as a schedule, read as a new card due now.
 */
export type FsrsStateVerdict = 'none' | 'valid' | 'repaired' | 'reset';

export interface FsrsStateReading {
  card: FsrsCard;
  verdict: FsrsStateVerdict;
  /** What was wrong, one short English phrase per field (for the console). */
  problems: string[];
}

/** The library's smallest stability (days); a rated card below it has no memory model. */
const MIN_STABILITY = 0.001;
/** A rated card's difficulty lies in 1–10. */
const MIN_DIFFICULTY = 1;
const MAX_DIFFICULTY = 10;
/** Years 0000 to 9999: the times that keep the 24-character ISO form when written back. */
const MIN_DATE_MS = Date.parse('0000-01-01T00:00:00.000Z');
const MAX_DATE_MS = Date.parse('9999-12-31T23:59:59.999Z');

const COUNTERS = ['elapsed_days', 'scheduled_days', 'reps', 'lapses', 'learning_steps'] as const;
const KNOWN_KEYS = new Set<string>([
  'due',
  'stability',
  'difficulty',
  'state',
  'last_review',
  ...COUNTERS,
]);

/** A number, or a text holding exactly one (JSON from spreadsheets stores numbers as text). */
function numberOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value.trim());
    return Number.isFinite(parsed) ? parsed : null;
  }
  return null;
}

/** A time as ISO text, or (with `numbers`) as milliseconds since 1970. */
function dateOf(value: unknown, numbers = false): Date | null {
  let ms: number;
  if (typeof value === 'string' && value.trim() !== '') ms = Date.parse(value.trim());
  else if (numbers && typeof value === 'number') ms = value;
  else return null;
  return Number.isFinite(ms) && ms >= MIN_DATE_MS && ms <= MAX_DATE_MS ? new Date(ms) : null;
}

const STATE_NAMES: Record<string, State> = {
  new: State.New,
  learning: State.Learning,
  review: State.Review,
  relearning: State.Relearning,
};

function stateOf(value: unknown): State | null {
  if (typeof value === 'string' && Object.hasOwn(STATE_NAMES, value.trim().toLowerCase())) {
    return STATE_NAMES[value.trim().toLowerCase()]!;
  }
  const number = numberOf(value);
  return number !== null && Number.isInteger(number) && number >= 0 && number <= 3
    ? (number as State)
    : null;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function newCard(now: Date, extra: Record<string, unknown>): FsrsCard {
  return { ...extra, ...createEmptyCard(now) } as FsrsCard;
}

/**
 * A stored state as a card, with what was wrong with it. Nothing stored: a new card due at
 * `now`. Repairs: numbers held as text become numbers, state names their numbers; a counter
 * that is missing or negative becomes 0, a fractional one is rounded; a rated card's difficulty
 * is clamped into 1–10; a `due` in milliseconds becomes its time, a missing or unreadable one
 * `now` (the card is studied at once rather than never); a `last_review` that is not a readable
 * text is dropped (the next rating counts no elapsed days), one after `now` becomes `now`.
 * Reset to a new card due at `now`: text that is not a JSON object, an unknown state, a rated
 * state without a stability of at least 0.001 and a difficulty. Keys beyond the record survive.
 */
export function readFsrsState(
  text: string | null | undefined,
  now: Date = new Date(),
): FsrsStateReading {
  if (text === null || text === undefined || text === '') {
    return { card: newCard(now, {}), verdict: 'none', problems: [] };
  }
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return { card: newCard(now, {}), verdict: 'reset', problems: ['not JSON'] };
  }
  if (!isPlainObject(stored)) {
    return { card: newCard(now, {}), verdict: 'reset', problems: ['not an object'] };
  }
  const extra: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(stored)) if (!KNOWN_KEYS.has(key)) extra[key] = value;
  const problems: string[] = [];

  const state = stateOf(stored.state);
  if (state === null) {
    return { card: newCard(now, extra), verdict: 'reset', problems: ['unknown state'] };
  }
  if (state !== stored.state) problems.push('state');

  const card: Record<string, unknown> = { ...extra, state };
  for (const key of COUNTERS) {
    const number = numberOf(stored[key]);
    const repaired = number === null || number < 0 ? 0 : Math.round(number);
    if (repaired !== stored[key]) problems.push(key);
    card[key] = repaired;
  }

  const stability = numberOf(stored.stability);
  const difficulty = numberOf(stored.difficulty);
  const memory = stability !== null && stability >= MIN_STABILITY && difficulty !== null;
  if (state === State.New && !memory) {
    // The scheduler starts a new card from its initial values when both are 0.
    card.stability = 0;
    card.difficulty = 0;
  } else {
    if (!memory) {
      return {
        card: newCard(now, extra),
        verdict: 'reset',
        problems: ['rated state without stability or difficulty'],
      };
    }
    // The scheduler refuses a difficulty below 1 and clamps one above 10 itself.
    card.stability = stability!;
    card.difficulty = Math.min(Math.max(difficulty!, MIN_DIFFICULTY), MAX_DIFFICULTY);
  }
  if (card.stability !== stored.stability) problems.push('stability');
  if (card.difficulty !== stored.difficulty) problems.push('difficulty');

  const due = dateOf(stored.due, true);
  if (due === null || typeof stored.due !== 'string') problems.push('due');
  card.due = due ?? now;

  // Only text: a number here could count seconds as well as milliseconds.
  const lastReview = dateOf(stored.last_review);
  if (lastReview !== null) {
    // A rating after `now` (another machine's clock) would give negative elapsed days, which
    // the scheduler refuses: it counts as a rating now.
    card.last_review = lastReview.getTime() > now.getTime() ? now : lastReview;
    if (card.last_review !== lastReview) problems.push('last_review');
  } else if (!(
    stored.last_review === null ||
    stored.last_review === '' ||
    !('last_review' in stored)
  )) {
    problems.push('last_review');
  }

  return {
    card: card as FsrsCard,
    verdict: problems.length === 0 ? 'valid' : 'repaired',
    problems,
  };
}

/**
 * Why a card may not be written as a state, or null when it may: every field of the record of
 * its type and range, every number finite. A rating writes only what passes.
 */
export function fsrsCardFault(card: FsrsCard): string | null {
  if (!(card.due instanceof Date) || !Number.isFinite(card.due.getTime())) return 'due';
  if (card.last_review !== undefined && card.last_review !== null) {
    if (!(card.last_review instanceof Date) || !Number.isFinite(card.last_review.getTime())) {
      return 'last_review';
    }
  }
  if (stateOf(card.state) !== card.state) return 'state';
  for (const key of ['stability', 'difficulty', ...COUNTERS] as const) {
    const value: unknown = card[key];
    if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) return key;
  }
  for (const key of COUNTERS) if (!Number.isInteger(card[key])) return key;
  return null;
}

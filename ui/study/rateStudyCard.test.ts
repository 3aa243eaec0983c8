import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createBasicCard, createClozeNote } from '@/cards/noteCalls';
import { makeDeck, rows, run } from '@/cards/testSupport';
import { getDatabase } from '@/data/database';
import { listenWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import { loadSettings, saveSettings } from '@/settings/settings';
import { rateStudyCard } from './rateStudyCard';
import { previewDueDates, Rating, State } from './scheduling';
import { loadStudyCards, type StudyCard } from './studyCards';

const MINUTE = 60_000;

interface StoredCard {
  fsrs_state: string | null;
  next_review_at: string | null;
  last_review_at: string | null;
}

interface ReviewRow {
  card_id: string;
  rating: number;
  reviewed_at: string;
  scheduled_at: string;
  state_before: number;
  state_after: number;
  log_json: string;
}

async function storedCard(id: string): Promise<StoredCard> {
  const [card] = await rows<StoredCard>(
    'SELECT fsrs_state, next_review_at, last_review_at FROM cards WHERE id = ?',
    [id],
  );
  return card!;
}

function reviewsOf(id: string): Promise<ReviewRow[]> {
  return rows<ReviewRow>(
    `SELECT card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json
     FROM reviews WHERE card_id = ? ORDER BY reviewed_at`,
    [id],
  );
}

async function newCards(count: number): Promise<StudyCard[]> {
  const deckId = await makeDeck(`Deck ${crypto.randomUUID()}`);
  for (let index = 0; index < count; index += 1) await createBasicCard(deckId, `F${index}`, 'B');
  return loadStudyCards([deckId], true);
}

async function setRetention(requestRetention: number): Promise<void> {
  await saveSettings({ ...(await loadSettings()), requestRetention });
}

/** The clock moves only where the test says; timers stay real for the bridge. */
function freezeClock(at: Date): void {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(at);
}

beforeAll(async () => {
  await getDatabase();
});

afterEach(async () => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  await setRetention(0.9);
});

describe('saving a rating', { timeout: 30_000 }, () => {
  it('stores the first Good as learning step 1, due ten minutes later, with its review row', async () => {
    const [card] = await newCards(1);
    const at = new Date('2025-06-02T08:00:00.000Z');
    freezeClock(at);
    const next = await rateStudyCard(card!, Rating.Good);
    vi.useRealTimers();

    const due = new Date(at.getTime() + 10 * MINUTE).toISOString();
    const stored = await storedCard(card!.id);
    const state = JSON.parse(stored.fsrs_state!);
    expect(state).toMatchObject({ state: 1, learning_steps: 1, reps: 1, lapses: 0 });
    expect(state.last_review).toBe(at.toISOString());
    expect(state.due).toBe(due);
    expect(Object.keys(state).sort()).toEqual(
      [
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
      ].sort(),
    );
    expect(stored).toMatchObject({ next_review_at: due, last_review_at: at.toISOString() });
    expect(next.due.toISOString()).toBe(due);

    const [review] = await reviewsOf(card!.id);
    expect(review).toMatchObject({
      rating: 3,
      reviewed_at: at.toISOString(),
      scheduled_at: due,
      state_before: 0,
      state_after: 1,
    });
    const log = JSON.parse(review!.log_json);
    expect(Object.keys(log).sort()).toEqual(
      [
        'rating',
        'state',
        'due',
        'stability',
        'difficulty',
        'elapsed_days',
        'last_elapsed_days',
        'scheduled_days',
        'learning_steps',
        'review',
      ].sort(),
    );
    // A card never rated logs its previous due: the time it was loaded.
    expect(log).toMatchObject({ rating: 3, state: 0, review: at.toISOString() });
    expect(log.due).toBe(card!.fsrsCard.due.toISOString());
  });

  it.each([
    { retention: 0.9, min: 2, max: 2 },
    { retention: 0.7, min: 18, max: 24 },
  ])(
    'gives New → Good → Good ten minutes later $min–$max days at retention $retention',
    async ({ retention, min, max }) => {
      await setRetention(retention);
      const cards = await newCards(4);
      const start = new Date('2025-06-02T08:00:00.000Z');
      for (const card of cards) {
        freezeClock(start);
        const learning = await rateStudyCard(card, Rating.Good);
        vi.setSystemTime(new Date(start.getTime() + 10 * MINUTE));
        const review = await rateStudyCard({ ...card, fsrsCard: learning }, Rating.Good);
        vi.useRealTimers();
        expect(review.state).toBe(State.Review);
        const stored = JSON.parse((await storedCard(card.id)).fsrs_state!);
        expect(stored.scheduled_days).toBeGreaterThanOrEqual(min);
        expect(stored.scheduled_days).toBeLessThanOrEqual(max);
        expect((await reviewsOf(card.id)).map((row) => row.state_after)).toEqual([1, 2]);
      }
    },
  );

  it('rates with the cached settings that every save keeps current, in one call to the database', async () => {
    await setRetention(0.7);
    const [first, card] = await newCards(2);
    // The connection's first script makes its values table, once.
    await rateStudyCard(first!, Rating.Good);
    // Every call the page makes through the bridge during the two ratings.
    const shell = window.korvanShell;
    const calls: string[] = [];
    Object.defineProperty(window, 'korvanShell', {
      configurable: true,
      value: {
        ...shell,
        invoke: (cmd: string, args?: Record<string, unknown>) => {
          calls.push(cmd);
          return shell.invoke(cmd, args);
        },
      },
    });
    try {
      const start = new Date('2025-06-02T08:00:00.000Z');
      freezeClock(start);
      const learning = await rateStudyCard(card!, Rating.Good);
      vi.setSystemTime(new Date(start.getTime() + 10 * MINUTE));
      const review = await rateStudyCard({ ...card!, fsrsCard: learning }, Rating.Good);
      // Guards: the saved retention not used (0.9 gives 2 days).
      expect(review.scheduled_days).toBeGreaterThanOrEqual(18);
    } finally {
      Object.defineProperty(window, 'korvanShell', { configurable: true, value: shell });
    }
    // Guards: a settings read or a table set-up in front of each rating's write.
    expect(calls).toEqual(['plugin:sql|execute', 'plugin:sql|execute']);
  });

  it('announces each stored rating once', async () => {
    const [card] = await newCards(1);
    const heard = vi.fn();
    const stop = listenWindowEvent(REVIEW_SAVED, heard);
    await rateStudyCard(card!, Rating.Again);
    stop();
    expect(heard).toHaveBeenCalledTimes(1);
  });

  it('moves no schedule when its review cannot be stored, and a repeat then succeeds', async () => {
    const [card] = await newCards(1);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const heard = vi.fn();
    const stop = listenWindowEvent(REVIEW_SAVED, heard);
    await run(
      `CREATE TRIGGER refuse_reviews BEFORE INSERT ON reviews
       BEGIN SELECT RAISE(ABORT, 'refused'); END`,
    );
    try {
      await expect(rateStudyCard(card!, Rating.Good)).rejects.toMatch(/refused/);
    } finally {
      await run('DROP TRIGGER refuse_reviews');
    }
    expect(await storedCard(card!.id)).toEqual({
      fsrs_state: null,
      next_review_at: null,
      last_review_at: null,
    });
    expect(await reviewsOf(card!.id)).toEqual([]);
    expect(heard).not.toHaveBeenCalled();
    expect(logged).toHaveBeenCalledWith(
      '[KORVAN Dedod] Review konnte nicht gespeichert werden:',
      expect.anything(),
    );

    // The failed write left no transaction open on the connection.
    await rateStudyCard(card!, Rating.Good);
    stop();
    expect(await reviewsOf(card!.id)).toHaveLength(1);
    expect(JSON.parse((await storedCard(card!.id)).fsrs_state!).state).toBe(State.Learning);
    expect(heard).toHaveBeenCalledTimes(1);
  });

  it('fails for a card that is gone and writes nothing', async () => {
    const [card] = await newCards(1);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run('DELETE FROM cards WHERE id = ?', [card!.id]);
    await expect(rateStudyCard(card!, Rating.Good)).rejects.toBeDefined();
    expect(await reviewsOf(card!.id)).toEqual([]);
  });
});

describe('loading study cards', { timeout: 30_000 }, () => {
  it('loads a repeated deck once and the decks in the order of their ids', async () => {
    const decks: string[] = [];
    for (let index = 0; index < 13; index += 1) {
      const deckId = await makeDeck(`Batch ${index} ${crypto.randomUUID()}`);
      await createBasicCard(deckId, `card of ${index}`, 'B');
      decks.push(deckId);
    }
    const ids = [...decks].reverse();
    const cards = await loadStudyCards([...ids, ids[0]!, ids[5]!], false);
    expect(cards.map((card) => card.deckId)).toEqual(ids);
  });

  it('keeps the due cards in due order, new ones first in creation order', async () => {
    const deckId = await makeDeck(`Due ${crypto.randomUUID()}`);
    const ids: string[] = [];
    for (const front of ['a', 'b', 'c', 'd'])
      ids.push((await createBasicCard(deckId, front, 'B')).id);
    const [a, b, c, d] = ids as [string, string, string, string];
    const past = new Date(Date.now() - 60 * MINUTE);
    const earlier = new Date(Date.now() - 120 * MINUTE);
    const future = new Date(Date.now() + 60 * MINUTE);
    const state = (due: Date) =>
      JSON.stringify({
        due: due.toISOString(),
        stability: 1,
        difficulty: 5,
        elapsed_days: 0,
        scheduled_days: 0,
        reps: 1,
        lapses: 0,
        learning_steps: 0,
        state: 2,
        last_review: null,
      });
    await run('UPDATE cards SET fsrs_state = ? WHERE id = ?', [state(past), a]);
    await run('UPDATE cards SET fsrs_state = ? WHERE id = ?', [state(future), b]);
    await run('UPDATE cards SET fsrs_state = ? WHERE id = ?', [state(earlier), d]);

    const due = await loadStudyCards([deckId], true);
    expect(due.map((card) => card.id)).toEqual([d, a, c]);
    const all = await loadStudyCards([deckId], false);
    expect(all.map((card) => card.id)).toEqual([d, a, c, b]);
  });

  it('studies a card whose note is gone, or of an unknown type, as basic without content', async () => {
    const deckId = await makeDeck(`Odd ${crypto.randomUUID()}`);
    const { records } = await createClozeNote(deckId, 'Die {{c1::Sonne}} scheint.');
    const unknown = await createBasicCard(deckId, 'U', 'B');
    // Files from elsewhere may hold what the schema's checks refuse today.
    await run('PRAGMA ignore_check_constraints = ON');
    await run('UPDATE card_notes SET type = ? WHERE id = ?', ['flash', unknown.noteId]);
    await run('PRAGMA ignore_check_constraints = OFF');
    // A note lost without its cards: only possible with the schema's trigger out of the way.
    const [trigger] = await rows<{ sql: string }>(
      "SELECT sql FROM sqlite_master WHERE name = 'trg_card_notes_delete_cards'",
    );
    await run('DROP TRIGGER trg_card_notes_delete_cards');
    try {
      await run('DELETE FROM card_notes WHERE id = ?', [records[0]!.noteId]);
    } finally {
      await run(trigger!.sql);
    }
    const cards = await loadStudyCards([deckId], false);
    expect(
      cards.map(({ type, templateKey, noteContent }) => ({ type, templateKey, noteContent })),
    ).toEqual([
      { type: 'basic', templateKey: 'cloze:c1', noteContent: null },
      { type: 'basic', templateKey: 'basic', noteContent: null },
    ]);
  });
});

// States from backups, transfers and older files. Each used to blank the study screen, drop the
// card from every session, block its whole deck, or be stored back corrupted by a rating.
describe('a malformed stored state', { timeout: 60_000 }, () => {
  const DAY = 24 * 60 * MINUTE;
  const reviewed = (fields: Record<string, unknown>) =>
    JSON.stringify({
      due: new Date(Date.now() - DAY).toISOString(),
      stability: 4,
      difficulty: 5,
      elapsed_days: 3,
      scheduled_days: 4,
      reps: 3,
      lapses: 1,
      learning_steps: 0,
      state: 2,
      last_review: new Date(Date.now() - 5 * DAY).toISOString(),
      ...fields,
    });
  const withoutKey = (key: string) => {
    const state = JSON.parse(reviewed({})) as Record<string, unknown>;
    delete state[key];
    return JSON.stringify(state);
  };

  /** `kept`: the card keeps its Review schedule (repaired); otherwise it is read as new. */
  it.each<[string, string, { kept: boolean; reps?: number }]>([
    ['state as text', reviewed({ state: '2' }), { kept: true }],
    ['reps as text (once stored back as "31")', reviewed({ reps: '3' }), { kept: true, reps: 4 }],
    [
      'difficulty as text (once stored back as null)',
      reviewed({ difficulty: '5.0' }),
      { kept: true },
    ],
    ['numeric due', reviewed({ due: Date.now() - DAY }), { kept: true }],
    ['unreadable due', reviewed({ due: 'soon' }), { kept: true }],
    [
      'last_review garbage (once "NaN" and failed ratings)',
      reviewed({ last_review: 'garbage' }),
      { kept: true },
    ],
    ['no learning_steps (an older state)', withoutKey('learning_steps'), { kept: true }],
    [
      'negative and fractional counters',
      reviewed({ lapses: -2, elapsed_days: 2.6 }),
      { kept: true },
    ],
    ['difficulty beyond 10', reviewed({ difficulty: 40 }), { kept: true }],
    ['stability null', reviewed({ stability: null }), { kept: false }],
    ['difficulty null', reviewed({ difficulty: null }), { kept: false }],
    ['stability 0 in Review', reviewed({ stability: 0 }), { kept: false }],
    [
      'stability beyond a number',
      reviewed({}).replace('"stability":4', '"stability":1e400'),
      { kept: false },
    ],
    ['unknown state 7', reviewed({ state: 7 }), { kept: false }],
    ['an empty object', '{}', { kept: false }],
    ['JSON null', 'null', { kept: false }],
    ['an array', '[1,2]', { kept: false }],
    ['text that is not JSON', '{broken', { kept: false }],
  ])(
    '%s: loads with its deck, previews and rates into a sound state',
    async (_name, text, expected) => {
      const deckId = await makeDeck(`Malformed ${crypto.randomUUID()}`);
      const sound = await createBasicCard(deckId, 'Sound', 'B');
      const odd = await createBasicCard(deckId, 'Odd', 'B');
      await run('UPDATE cards SET fsrs_state = ? WHERE id = ?', [text, odd.id]);
      vi.spyOn(console, 'warn').mockImplementation(() => {});

      // Loads with its deck and stays due: nothing drops out of the session.
      const due = await loadStudyCards([deckId], true);
      expect(due.map((card) => card.id).sort()).toEqual([sound.id, odd.id].sort());
      const card = due.find((entry) => entry.id === odd.id)!;
      expect(card.fsrsCard.state).toBe(expected.kept ? State.Review : State.New);

      const previews = previewDueDates(card.fsrsCard, 0.9);
      expect(previews).toHaveLength(4);
      for (const preview of previews) expect(Number.isFinite(preview.due.getTime())).toBe(true);

      await rateStudyCard(card, Rating.Hard);
      const stored = JSON.parse((await storedCard(odd.id)).fsrs_state!) as Record<string, unknown>;
      for (const key of ['stability', 'difficulty']) {
        expect(Number.isFinite(stored[key]), key).toBe(true);
      }
      for (const key of ['elapsed_days', 'scheduled_days', 'reps', 'lapses', 'learning_steps']) {
        expect(Number.isInteger(stored[key]) && (stored[key] as number) >= 0, key).toBe(true);
      }
      expect([1, 2, 3]).toContain(stored.state);
      expect(stored.due).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
      expect(stored.last_review).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
      expect(stored.reps).toBe(expected.reps ?? (expected.kept ? 4 : 1));
      expect(stored.state).toBe(expected.kept ? State.Review : State.Learning);
      const [review] = await reviewsOf(odd.id);
      expect(review!.state_before).toBe(expected.kept ? State.Review : State.New);
    },
  );
});

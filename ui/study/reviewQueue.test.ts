import { describe, expect, it } from 'vitest';
import {
  applyPracticeOutcome,
  applyScheduledOutcome,
  createReviewQueue,
  nextWaitingCard,
  releaseDueCards,
  removeFromQueue,
  replaceReloadedCards,
  shuffleWithSiblingSpacing,
  siblingKey,
  type ReviewQueue,
} from './reviewQueue';
import {
  applyRating,
  parseFsrsCard,
  Rating,
  State,
  type FsrsCard,
  type ReviewRating,
} from './scheduling';
import type { StudyCard } from './studyCards';

const NOW = new Date('2025-03-01T10:00:00.000Z');
const MINUTE = 60_000;

function card(id: string, noteId: string | null = null, fsrsCard?: FsrsCard): StudyCard {
  return {
    id,
    deckId: 'd',
    noteId,
    type: 'basic',
    templateKey: 'basic',
    noteContent: null,
    front: id,
    back: '',
    frontMedia: [],
    backMedia: [],
    fsrsCard: fsrsCard ?? parseFsrsCard(null, NOW),
  };
}

function ids(cards: readonly StudyCard[]): string[] {
  return cards.map((entry) => entry.id);
}

/** A seeded source, so a failing order can be replayed. */
function seeded(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2 ** 31;
    return state / 2 ** 31;
  };
}

describe('shuffle with sibling spacing', () => {
  it('keys a card by its note, or by itself without one', () => {
    expect(siblingKey(card('c1', 'n1'))).toBe('note:n1');
    expect(siblingKey(card('c1'))).toBe('card:c1');
  });

  it('never lets siblings follow closely while other notes remain, over many shuffles', () => {
    const cards = [
      card('a1', 'A'),
      card('a2', 'A'),
      card('a3', 'A'),
      card('b1', 'B'),
      card('b2', 'B'),
      card('c1', 'C'),
      card('d1'),
      card('e1'),
    ];
    const firsts = new Set<string>();
    for (let seed = 1; seed <= 500; seed += 1) {
      const order = shuffleWithSiblingSpacing(cards, seeded(seed));
      expect(ids(order).sort()).toEqual(ids(cards).sort());
      firsts.add(order[0]!.id);
      const keys = order.map(siblingKey);
      keys.forEach((key, index) => {
        const remainingKeys = new Set(keys.slice(index));
        const recent = keys.slice(Math.max(0, index - 2), index);
        // A recent key is picked again only when no other key is left to pick.
        if (recent.includes(key)) {
          const others = [...remainingKeys].filter((other) => !recent.includes(other));
          expect(others).toEqual([]);
        }
        if (index > 0 && keys[index - 1] === key) expect(remainingKeys.size).toBe(1);
      });
    }
    // Every card can come first: the pick is uniform among the candidates.
    expect(firsts.size).toBe(cards.length);
  });

  it('spaces two cards of one note around a third', () => {
    const cards = [card('a1', 'A'), card('a2', 'A'), card('x')];
    for (let seed = 1; seed <= 100; seed += 1) {
      const keys = shuffleWithSiblingSpacing(cards, seeded(seed)).map(siblingKey);
      expect(keys[0]).not.toBe(keys[1]);
    }
  });

  it.each([
    {
      name: 'always 0 picks the first candidate',
      random: () => 0,
      order: ['a1', 'b1', 'a2', 'b2'],
    },
    {
      name: 'just below 1 picks the last candidate',
      random: () => 0.999_999,
      order: ['b2', 'a2', 'b1', 'a1'],
    },
  ])('$name', ({ random, order }) => {
    const cards = [card('a1', 'A'), card('a2', 'A'), card('b1', 'B'), card('b2', 'B')];
    expect(ids(shuffleWithSiblingSpacing(cards, random))).toEqual(order);
  });

  it('lets cards of one note follow each other when nothing else is left', () => {
    const cards = [card('a1', 'A'), card('a2', 'A'), card('a3', 'A')];
    expect(ids(shuffleWithSiblingSpacing(cards, () => 0))).toEqual(['a1', 'a2', 'a3']);
  });
});

function rated(entry: StudyCard, rating: ReviewRating) {
  return applyRating(entry.fsrsCard, rating, 0.9, NOW).nextCard;
}

describe('a stored rating', () => {
  const queue = (...cards: StudyCard[]) => createReviewQueue(cards);

  it.each<{ rating: ReviewRating; ready: string[]; waiting: string[]; due: number | null }>([
    { rating: Rating.Again, ready: ['b'], waiting: ['a'], due: 1 },
    { rating: Rating.Hard, ready: ['b'], waiting: ['a'], due: 6 },
    { rating: Rating.Good, ready: ['b'], waiting: ['a'], due: 10 },
    { rating: Rating.Easy, ready: ['b'], waiting: [], due: null },
  ])('a new card rated $rating', ({ rating, ready, waiting, due }) => {
    const start = queue(card('a'), card('b'));
    const next = rated(start.ready[0]!, rating);
    const after = applyScheduledOutcome(start, 'a', next, NOW);
    expect({ ready: ids(after.ready), waiting: ids(after.waiting) }).toEqual({ ready, waiting });
    expect(after.reviewedIds).toEqual(['a']);
    expect(after.total).toBe(2);
    if (due !== null)
      expect(after.waiting[0]!.fsrsCard.due.getTime()).toBe(NOW.getTime() + due * MINUTE);
  });

  it('returns a learning card already due to the end of ready', () => {
    const start = queue(card('a'), card('b'));
    const next = { ...rated(start.ready[0]!, Rating.Again), due: NOW };
    expect(ids(applyScheduledOutcome(start, 'a', next, NOW).ready)).toEqual(['b', 'a']);
  });

  it('takes a card rated while not first out of its own place only', () => {
    const start = queue(card('a'), card('b'), card('c'));
    const after = applyScheduledOutcome(start, 'b', rated(start.ready[1]!, Rating.Easy), NOW);
    expect(ids(after.ready)).toEqual(['a', 'c']);
  });

  it('lets a learning card due beyond the window leave', () => {
    const start = queue(card('a'));
    const next = {
      ...rated(start.ready[0]!, Rating.Good),
      due: new Date(NOW.getTime() + 21 * MINUTE),
    };
    const after = applyScheduledOutcome(start, 'a', next, NOW);
    expect([after.ready.length, after.waiting.length]).toEqual([0, 0]);
  });

  it('counts a card once however often it is rated, and ignores a card not in ready', () => {
    let current: ReviewQueue = queue(card('a'));
    current = applyScheduledOutcome(
      current,
      'a',
      { ...rated(card('a'), Rating.Again), due: NOW },
      NOW,
    );
    current = applyScheduledOutcome(current, 'a', rated(current.ready[0]!, Rating.Easy), NOW);
    expect(current.reviewedIds).toEqual(['a']);
    expect(applyScheduledOutcome(current, 'zzz', rated(card('a'), Rating.Easy), NOW)).toBe(current);
  });

  it('brings waiting cards back when due, in their waiting order', () => {
    const later = (id: string, minutes: number) =>
      card(id, null, {
        ...parseFsrsCard(null, NOW),
        state: State.Learning,
        due: new Date(NOW.getTime() + minutes * MINUTE),
      });
    const start: ReviewQueue = {
      ...queue(card('x')),
      waiting: [later('a', 5), later('b', 1), later('c', 1)],
    };
    expect(nextWaitingCard(start)?.id).toBe('b');
    expect(releaseDueCards(start, new Date(NOW.getTime() + 30_000))).toBe(start);
    const after = releaseDueCards(start, new Date(NOW.getTime() + MINUTE));
    expect({ ready: ids(after.ready), waiting: ids(after.waiting) }).toEqual({
      ready: ['x', 'b', 'c'],
      waiting: ['a'],
    });
  });
});

describe('practice, delete and edit', () => {
  it.each([
    { again: true, ready: ['b', 'a'] },
    { again: false, ready: ['b'] },
  ])('practice again=$again', ({ again, ready }) => {
    const after = applyPracticeOutcome(createReviewQueue([card('a'), card('b')]), again);
    expect(ids(after.ready)).toEqual(ready);
    expect(after.total).toBe(2);
  });

  it('takes a deleted card out of both lists, the count and the rated set', () => {
    const start: ReviewQueue = {
      ready: [card('a'), card('b')],
      waiting: [card('c')],
      total: 3,
      reviewedIds: ['c', 'a'],
    };
    expect(removeFromQueue(start, 'a')).toEqual({
      ready: [start.ready[1]],
      waiting: [start.waiting[0]],
      total: 2,
      reviewedIds: ['c'],
    });
    expect(removeFromQueue(start, 'c')).toMatchObject({
      total: 2,
      reviewedIds: ['a'],
      waiting: [],
    });
    expect(removeFromQueue(start, 'unknown')).toBe(start);
  });

  it('replaces edited cards in place and drops the cards an edit deleted', () => {
    const start: ReviewQueue = {
      ready: [card('gap1', 'N'), card('other'), card('gap2', 'N')],
      waiting: [card('gap3', 'N')],
      total: 5,
      reviewedIds: ['gap3', 'gap1', 'done'],
    };
    const edited = { ...card('gap2', 'N'), front: 'new text' };
    // gap1 and gap3 were removed from the note's text, so the edit deleted their cards.
    const after = replaceReloadedCards(start, [card('other'), edited, card('unrelated')]);
    expect(ids(after.ready)).toEqual(['other', 'gap2']);
    expect(after.ready[1]!.front).toBe('new text');
    expect(after.waiting).toEqual([]);
    expect(after.total).toBe(3);
    expect(after.reviewedIds).toEqual(['done']);
  });
});

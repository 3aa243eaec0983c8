// The right panel's "next due" list walks indexes in order and stops at its limit. Guards: the
// index road answering other cards, or in another order, than the plain sort of every card
// (which it replaced because it sorted the whole collection after each rating).
import { beforeAll, describe, expect, it } from 'vitest';
import { getDatabase } from '@/data/database';
import { loadUpcomingCards, upcomingCardsStatement } from './panelQueries';

const HOUR_MS = 3_600_000;
const now = Date.now();
const iso = (ms: number) => new Date(now + ms).toISOString();
/** The same instant as `iso`, written with a +02:00 offset instead of Z. */
const withOffset = (ms: number) =>
  new Date(now + ms + 2 * HOUR_MS).toISOString().replace(/\.\d{3}Z$/, '+02:00');
/** The same instant as `iso`, written the way the database's `datetime` writes it. */
const spaced = (ms: number) => iso(ms).replace('T', ' ').slice(0, 19);

// [id, created_at, next_review_at]: never scheduled (with ties), overdue and future ones in
// the program's own ISO texts and in other notations, a text no date function reads, and
// cards due in the same millisecond.
const CARDS: Array<[string, string, string | null]> = [
  ['new-late', '2026-03-01T00:00:00.000Z', null],
  ['new-early', '2026-01-01T00:00:00.000Z', null],
  ['new-tie', '2026-03-01T00:00:00.000Z', null],
  ['overdue-week', '2025-01-01T00:00:00.000Z', iso(-7 * 24 * HOUR_MS)],
  ['overdue-minute', '2025-01-01T00:00:00.000Z', iso(-60_000)],
  ['overdue-offset', '2025-01-01T00:00:00.000Z', withOffset(-3 * HOUR_MS)],
  ['overdue-spaced', '2025-01-01T00:00:00.000Z', spaced(-5 * HOUR_MS)],
  ['future-hour', '2025-01-01T00:00:00.000Z', iso(HOUR_MS)],
  ['future-same-a', '2025-01-01T00:00:00.000Z', iso(3 * HOUR_MS)],
  ['future-same-b', '2025-01-01T00:00:00.000Z', iso(3 * HOUR_MS)],
  ['future-offset', '2025-01-01T00:00:00.000Z', withOffset(2 * HOUR_MS)],
  ['future-spaced', '2025-01-01T00:00:00.000Z', spaced(4 * HOUR_MS)],
  ['future-month', '2025-01-01T00:00:00.000Z', iso(30 * 24 * HOUR_MS)],
  ['unreadable', '2025-01-01T00:00:00.000Z', 'sometime'],
];

/** The list as the plain sort of every card orders it. */
const REFERENCE_SQL = `SELECT cards.id FROM cards
  INNER JOIN decks ON decks.id = cards.deck_id
  ORDER BY
    CASE
      WHEN cards.next_review_at IS NULL THEN 0
      WHEN datetime(cards.next_review_at) <= datetime('now') THEN 1
      ELSE 2
    END,
    COALESCE(cards.next_review_at, cards.created_at) ASC,
    cards.id
  LIMIT ?`;

beforeAll(async () => {
  const db = await getDatabase();
  await db.execute(
    "INSERT INTO decks (id, name, description, created_at) VALUES ('d', 'Deck', '', '2025-01-01')",
  );
  for (const [id, created, next] of CARDS) {
    await db.execute(
      `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at)
       VALUES (?, 'd', ?, 'Back', ?, ?)`,
      [id, `Front ${id}`, created, next],
    );
  }
});

describe('loadUpcomingCards', () => {
  it('answers the plain sort of every card, at every limit', async () => {
    const db = await getDatabase();
    for (let limit = 1; limit <= CARDS.length + 1; limit += 1) {
      const expected = (await db.select<Array<{ id: string }>>(REFERENCE_SQL, [limit])).map(
        (row) => row.id,
      );
      const ids = (await loadUpcomingCards(limit)).map((card) => card.id);
      // Cards due at the same moment may come in either order, in both queries.
      const settle = (list: string[]) =>
        list.map((id) => (id.startsWith('future-same') ? 'future-same' : id));
      const tie = (list: string[]) => list.map((id) => (id === 'new-tie' ? 'new-late' : id));
      expect(settle(tie(ids)).sort()).toEqual(settle(tie(expected)).sort());
      expect(settle(tie(ids))).toEqual(settle(tie(expected)));
    }
  });

  it('reads its cards along the indexes, never scanning or sorting the collection', async () => {
    const db = await getDatabase();
    const { sql, values } = upcomingCardsStatement(4);
    const plan = await db.select<Array<{ detail: string }>>(`EXPLAIN QUERY PLAN ${sql}`, values);
    const steps = plan.map((row) => row.detail);
    expect(steps.filter((step) => /\bcards\b/.test(step))).toEqual([
      'SEARCH cards USING INDEX idx_cards_due_order (next_review_at=?)',
      'SEARCH cards USING INDEX idx_cards_next_review (next_review_at<?)',
      'SEARCH cards USING INDEX idx_cards_next_review (next_review_at>?)',
    ]);
    // The one sort left is that of the at most three times `limit` rows the scans hand up.
    expect(steps.filter((step) => step.includes('TEMP B-TREE'))).toEqual([
      'USE TEMP B-TREE FOR ORDER BY',
    ]);
  });
});

// Each card's review summary (card_review_summary) is kept by a trigger on every review insert and
// leaves with its card. These tests hold it to the summary its reviews give, through the ways
// reviews come and go, and through opening a file written before the summary existed.
import { describe, expect, it } from 'vitest';
import { getDatabase, reopenDatabase, type Database } from './database';

const RECOUNTED = `SELECT card_id, count(*) AS review_count, sum(rating >= 3) AS successful_count,
    sum(rating = 1) AS again_count, sum(rating = 2) AS hard_count, sum(rating = 3) AS good_count,
    sum(rating = 4) AS easy_count,
    (SELECT l.reviewed_at FROM reviews AS l WHERE l.card_id = r.card_id
      ORDER BY l.reviewed_at DESC, l.id DESC LIMIT 1) AS latest_reviewed_at,
    (SELECT l.id FROM reviews AS l WHERE l.card_id = r.card_id
      ORDER BY l.reviewed_at DESC, l.id DESC LIMIT 1) AS latest_review_id,
    (SELECT l.rating FROM reviews AS l WHERE l.card_id = r.card_id
      ORDER BY l.reviewed_at DESC, l.id DESC LIMIT 1) AS latest_rating
  FROM reviews AS r GROUP BY card_id`;

const STORED = `SELECT card_id, review_count, successful_count, again_count, hard_count, good_count,
    easy_count, latest_reviewed_at, latest_review_id, latest_rating FROM card_review_summary`;

/** Rows in one and not the other, both ways; none when the summary is exact. */
async function summaryDifferences(db: Database): Promise<unknown[]> {
  return db.select<unknown[]>(
    `SELECT 'missing' AS side, * FROM (${RECOUNTED} EXCEPT ${STORED})
     UNION ALL SELECT 'stale', * FROM (${STORED} EXCEPT ${RECOUNTED})`,
  );
}

async function summaryCount(db: Database): Promise<number> {
  const [row] = await db.select<Array<{ count: number }>>(
    'SELECT count(*) AS count FROM card_review_summary',
  );
  return row.count;
}

async function addDeck(db: Database, id: string): Promise<void> {
  await db.execute("INSERT INTO decks (id, name, created_at) VALUES ($1, $1, 'x')", [id]);
}

async function addCard(db: Database, id: string, deck: string, note?: string): Promise<void> {
  if (note) {
    await db.execute(
      `INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
       VALUES ($1, $2, 'basic', '{}', 'x', 'x')`,
      [note, deck],
    );
  }
  await db.execute(
    `INSERT INTO cards (id, deck_id, front, back, created_at, note_id)
     VALUES ($1, $2, 'f', 'b', 'x', $3)`,
    [id, deck, note ?? null],
  );
}

async function addReview(db: Database, id: string, card: string, rating: unknown, at: string) {
  await db.execute(
    `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
       state_after, log_json) VALUES ($1, $2, $3, $4, $4, 2, 2, '{}')`,
    [id, card, rating, at],
  );
}

describe('the review summary', () => {
  it('follows reviews in any order and leaves with cards, notes and decks', async () => {
    const db = await getDatabase();
    await addDeck(db, 'd1');
    await addDeck(db, 'd2');
    await addCard(db, 'c1', 'd1');
    await addCard(db, 'c2', 'd1', 'n2');
    await addCard(db, 'c3', 'd2');
    await addCard(db, 'c4', 'd1');
    const reviews: Array<[string, string, unknown, string]> = [
      ['r1', 'c1', 3, '2026-03-02T10:00:00.000Z'],
      // Older than the latest, inserted after it: the latest stays.
      ['r2', 'c1', 1, '2026-03-01T10:00:00.000Z'],
      // Newer: it becomes the latest.
      ['r3', 'c1', 2, '2026-03-03T10:00:00.000Z'],
      // The same instant: the greater id is the latest, whichever comes first.
      ['r5', 'c2', 1, '2026-03-03T10:00:00.000Z'],
      ['r4', 'c2', 4, '2026-03-03T10:00:00.000Z'],
      ['r6', 'c3', 4, '2026-03-03T10:00:00.000Z'],
      ['r7', 'c3', 'gut', '2026-03-04T10:00:00.000Z'],
      ['r8', 'c3', 2.5, '2026-03-05T10:00:00.000Z'],
      ['r9', 'c4', 0, '2026-03-05T10:00:00.000Z'],
    ];
    for (const review of reviews) await addReview(db, ...review);
    expect(await summaryDifferences(db)).toEqual([]);
    expect(
      await db.select("SELECT latest_rating FROM card_review_summary WHERE card_id = 'c2'"),
    ).toEqual([{ latest_rating: 1 }]);

    // A review that fails its card's foreign key leaves no summary behind.
    await expect(addReview(db, 'r10', 'gone', 3, '2026-03-06T10:00:00.000Z')).rejects.toContain(
      'FOREIGN KEY',
    );
    await db.execute("DELETE FROM cards WHERE id = 'c4'");
    await db.execute("DELETE FROM card_notes WHERE id = 'n2'");
    expect(await summaryDifferences(db)).toEqual([]);
    expect(await summaryCount(db)).toBe(2);
    await db.execute("DELETE FROM decks WHERE id = 'd2'");
    expect(await summaryDifferences(db)).toEqual([]);
    expect(await summaryCount(db)).toBe(1);
  });

  it('is built once when a file from before it is opened', async () => {
    const db = await getDatabase();
    await addCard(db, 'c5', 'd1');
    await addReview(db, 'r11', 'c5', 1, '2026-03-07T10:00:00.000Z');
    // A file written before the summary: no trigger, no table, reviews on several cards.
    await db.execute('DROP TRIGGER trg_reviews_summary_insert');
    await db.execute('DROP TABLE card_review_summary');
    await addReview(db, 'r12', 'c5', 3, '2026-03-06T10:00:00.000Z');
    await addReview(db, 'r13', 'c1', 4, '2026-03-08T10:00:00.000Z');

    const reopened = await reopenDatabase();
    expect(await summaryDifferences(reopened)).toEqual([]);
    expect(await summaryCount(reopened)).toBe(2);
    // Opened again, the summary is kept as it is, not added to.
    const again = await reopenDatabase();
    expect(await summaryDifferences(again)).toEqual([]);
    await addReview(again, 'r14', 'c5', 2, '2026-03-09T10:00:00.000Z');
    expect(await summaryDifferences(again)).toEqual([]);
  });
});

// The statistics screen's load (overview and insights, as the screen runs it) on a collection of
// 100,000 cards and 1,000,000 reviews, through the real SQL plugin (the test host). Reviews
// spread over the last year; every card holds a reviewed state.
// Run: npx vitest bench --run statistics
import { beforeAll, bench, describe } from 'vitest';
import { getDatabase } from '@/data/database';
import { createDeck } from '@/decks/repository';
import { loadStatistics } from './statisticsQueries';

const DECKS = 10;
const CARDS = 100_000;
const REVIEWS = 1_000_000;
const LOADS = 15;
const timings: number[] = [];

async function fillCollection(): Promise<void> {
  const db = await getDatabase();
  // The indexes are built once after the rows are in: kept during a million inserts in random
  // order, they would make the fill take many minutes.
  const indexes = await db.select<Array<{ name: string; sql: string }>>(
    "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('cards', 'reviews') AND sql IS NOT NULL",
  );
  for (const index of indexes) await db.execute(`DROP INDEX ${index.name}`);
  const deckIds: string[] = [];
  for (let index = 0; index < DECKS; index += 1) {
    deckIds.push((await createDeck({ name: `Bench ${index}`, description: '' })).id);
  }
  await db.execute(
    `WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ${CARDS - 1})
     INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, next_review_at)
     SELECT 'bc' || x, json_extract(?1, '$[' || (x % ${DECKS}) || ']'), 'Frage ' || x,
            'Antwort ' || x, '2025-01-01T00:00:00.000Z',
            json_object('due', due, 'stability', 1 + x % 60, 'difficulty', 1 + (x % 90) / 10.0,
                        'elapsed_days', 0, 'scheduled_days', 0, 'learning_steps', 0,
                        'reps', 10, 'lapses', x % 4, 'state', 2,
                        'last_review', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (x % 40) || ' days')),
            due
     FROM (SELECT x, strftime('%Y-%m-%dT%H:%M:%fZ', 'now', (x % 30 - 10) || ' days') AS due FROM n)`,
    [JSON.stringify(deckIds)],
  );
  await db.execute(
    `WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ${REVIEWS - 1})
     INSERT INTO reviews
       (id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json)
     SELECT 'br' || x, 'bc' || (x % ${CARDS}), 1 + x % 4, at, at, 2, 2, '{}'
     FROM (SELECT x, strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (x % 365) || ' days',
                              '-' || (x % 1440) || ' minutes') AS at FROM n)`,
  );
  for (const index of indexes) await db.execute(index.sql);
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

beforeAll(async () => {
  await fillCollection();
}, 600_000);

async function loadOnce(): Promise<void> {
  const start = performance.now();
  await loadStatistics('de-DE', 'Heute');
  timings.push(performance.now() - start);
}

function report(_task: unknown, mode?: 'warmup' | 'run') {
  if (mode !== 'run' || timings.length === 0) return;
  process.stdout.write(
    `[statistics bench] ${CARDS} cards, ${REVIEWS} reviews: median ${median(timings).toFixed(1)} ms ` +
      `for the statistics load over ${timings.length} loads (goal ≤ 300 ms)\n`,
  );
}

describe('statistics load', () => {
  bench('overview and insights', loadOnce, {
    iterations: LOADS,
    time: 0,
    warmupIterations: 0,
    warmupTime: 0,
    teardown: report,
  });
});

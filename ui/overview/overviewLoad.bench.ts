// Loading the overview (the dashboard) and the learning hub on a collection of 100,000 cards and
// 1,000,000 reviews over two years, through the real SQL plugin (the test host), against the
// same SQL in the sqlite3 shell. Prints the medians; goal: 300 ms each, within 2× the shell.
// Run: npx vitest bench --run overview
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { beforeAll, bench, describe } from 'vitest';
import { getDatabase } from '@/data/database';
import { getDefaultStorageLayout } from '@/data/storageLayout';
import { listSubjectAreas } from '@/decks/repository';
import { loadLearningHubPreferences } from '@/learn/hubPreferences';
import { loadLearningOverview, queryLearningOverviewStatements } from './overviewQueries';

const DECKS = 40;
const CARDS = 100_000;
const REVIEWS = 1_000_000;
const RUNS = 15;
const STATE =
  '{"due":"2026-12-20T10:00:00.000Z","stability":12.3,"difficulty":5.4,"elapsed_days":3,' +
  '"scheduled_days":12,"learning_steps":0,"reps":7,"lapses":1,"state":2,' +
  '"last_review":"2026-12-08T10:00:00.000Z"}';
const LOG =
  '{"rating":3,"state":2,"due":"2026-12-20T10:00:00.000Z","stability":12.3,"difficulty":5.4,' +
  '"elapsed_days":3,"last_elapsed_days":2,"scheduled_days":12,"learning_steps":0,' +
  '"review":"2026-12-08T10:00:00.000Z"}';

const timings = { overview: [] as number[], hub: [] as number[] };

async function fillCollection(): Promise<void> {
  const db = await getDatabase();
  // The indexes are built once after the rows are in: kept during a million inserts in random
  // order, they would make the fill take many minutes.
  const indexes = await db.select<Array<{ name: string; sql: string }>>(
    "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name IN ('cards', 'reviews') AND sql IS NOT NULL",
  );
  for (const index of indexes) await db.execute(`DROP INDEX ${index.name}`);
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${DECKS - 1})
     INSERT INTO decks (id, name, description, created_at, sort_order)
     SELECT printf('deck-%04d', i), 'Deck ' || i, '', '2025-01-01T00:00:00.000Z', i FROM n`,
  );
  // A tenth never scheduled; the rest due from 5 days ago to 18 days ahead.
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${CARDS - 1})
     INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at, fsrs_state)
     SELECT printf('card-%08d', i), printf('deck-%04d', i % ${DECKS}),
       'What is the front side of card number ' || i || ', asked as a longer question?',
       'The back side of card ' || i || ', with a short explanation of the answer.',
       '2025-01-01T00:00:00.000Z',
       CASE WHEN i % 10 = 0 THEN NULL ELSE strftime('%Y-%m-%dT%H:%M:%fZ', 'now',
         '+' || ((i * 7919) % 2000000 - 400000) || ' seconds') END, ?
     FROM n`,
    [STATE],
  );
  // Reviews on every day of the last two years: a long streak, the worst case for its query.
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${REVIEWS - 1})
     INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
       state_after, log_json)
     SELECT printf('review-%08d', i), printf('card-%08d', (i * 7) % ${CARDS}), 1 + i % 4,
       strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || ((i * 104729) % (730 * 86400)) || ' seconds'),
       '2026-12-20T10:00:00.000Z', 2, 2, ?
     FROM n`,
    [LOG],
  );
  for (const index of indexes) await db.execute(index.sql);
}

const median = (values: readonly number[]): number => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

/** The overview's statements with their parameters inlined, as a script for the shell. */
function shellScript(): string {
  const quote = (value: unknown) =>
    typeof value === 'string' ? `'${value.replaceAll("'", "''")}'` : String(value);
  return queryLearningOverviewStatements(new Date())
    .map(({ sql, values }) => {
      let index = 0;
      return `${sql.replace(/\?/g, () => quote(values[index++]))};`;
    })
    .concat('SELECT daily_goal, request_retention, language, theme FROM app_settings WHERE id = 1;')
    .join('\n');
}

/** Median wall time of the script in a fresh sqlite3 shell, less the shell's own start. */
function shellMedian(file: string, script: string): number {
  const scriptFile = join(tmpdir(), `overview-bench-${process.pid}.sql`);
  writeFileSync(scriptFile, script);
  const run = (input: string) => {
    const start = performance.now();
    execFileSync('sqlite3', [file, `.read ${input}`], { stdio: ['ignore', 'ignore', 'inherit'] });
    return performance.now() - start;
  };
  const emptyFile = join(tmpdir(), `overview-bench-empty-${process.pid}.sql`);
  writeFileSync(emptyFile, 'SELECT 1;');
  const empty = median(Array.from({ length: RUNS }, () => run(emptyFile)));
  return median(Array.from({ length: RUNS }, () => run(scriptFile))) - empty;
}

async function report(): Promise<void> {
  const file = (await getDefaultStorageLayout()).databasePath;
  const shell = shellMedian(file, shellScript());
  const line = (name: string, values: number[]) => {
    const ms = median(values);
    return (
      `${name}: median ${ms.toFixed(1)} ms over ${values.length} loads (goal ≤ 300 ms), ` +
      `${(ms / shell).toFixed(2)}× the sqlite3 shell`
    );
  };
  process.stdout.write(
    `[overview bench] ${CARDS} cards, ${REVIEWS} reviews\n` +
      `  sqlite3 shell, the same statements: median ${shell.toFixed(1)} ms\n` +
      `  ${line('overview', timings.overview)}\n  ${line('hub', timings.hub)}\n`,
  );
}

beforeAll(async () => {
  await fillCollection();
  await loadLearningOverview(); // the page cache warm, as after any screen shown before
}, 600_000);

describe('overview and hub load', () => {
  bench(
    'overview (dashboard)',
    async () => {
      const start = performance.now();
      await loadLearningOverview();
      timings.overview.push(performance.now() - start);
    },
    { iterations: RUNS, time: 0, warmupIterations: 0, warmupTime: 0 },
  );

  bench(
    'learning hub (overview, subject areas and stored choice)',
    async () => {
      const start = performance.now();
      await Promise.all([loadLearningOverview(), listSubjectAreas(), loadLearningHubPreferences()]);
      timings.hub.push(performance.now() - start);
    },
    {
      iterations: RUNS,
      time: 0,
      warmupIterations: 0,
      warmupTime: 0,
      teardown: (_task, mode) => {
        if (mode === 'run') return report();
      },
    },
  );
});

// Benchmark (make bench): 10,000 CSV rows through the dialog's road — parsed, names matched,
// and written by the one import command through the real backend — against the same rows
// (areas, decks, notes, cards) inserted in one transaction by the sqlite3 shell, measured side
// by side in each run. Prints the medians and their ratio. Goal: within 2× the shell.
import { execFileSync } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bench, describe, expect } from 'vitest';
import { getDatabase } from '@/data/database';
import { runImport } from './importRecords';
import { countDecks, parseImportText } from './importText';

const ROWS = 10_000;
const AREAS = 4;
const DECKS = 20;
const RUNS = 3;
const GOAL_RATIO = 2;

const typeOf = (i: number) => (i % 5 === 0 ? 'typed-recall' : 'basic');

function csvText(): string {
  const lines = ['subject_area;deck;type;front;back;accepted_answers'];
  for (let i = 0; i < ROWS; i++) {
    lines.push(
      `Area ${i % AREAS};Deck ${i % DECKS};${typeOf(i)};Question ${i};Answer ${i};a${i}|b${i}`,
    );
  }
  return lines.join('\r\n');
}

const sqlText = (text: string) => `'${text.replaceAll("'", "''")}'`;

/** The same rows as the import writes them, as plain statements in one transaction. */
function shellScript(): string {
  const now = new Date().toISOString();
  const lines = ['PRAGMA foreign_keys = ON;', 'BEGIN;'];
  for (let a = 0; a < AREAS; a++) {
    lines.push(
      `INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES ('area-${a}', 'Area ${a}', ${a}, '${now}');`,
    );
  }
  for (let d = 0; d < DECKS; d++) {
    lines.push(
      `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) VALUES ('deck-${d}', 'Deck ${d}', '', '${now}', 'area-${d % AREAS}', ${Math.floor(d / AREAS)});`,
    );
  }
  for (let i = 0; i < ROWS; i++) {
    const type = typeOf(i);
    const content =
      type === 'typed-recall'
        ? JSON.stringify({
            prompt: `Question ${i}`,
            expectedAnswer: `Answer ${i}`,
            acceptedAnswers: [`a${i}`, `b${i}`],
            caseSensitive: false,
          })
        : JSON.stringify({ front: `Question ${i}`, back: `Answer ${i}` });
    lines.push(
      `INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) VALUES ('note-${i}', 'deck-${i % DECKS}', '${type}', ${sqlText(content)}, '${now}', '${now}');`,
      `INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key) VALUES ('card-${i}', 'deck-${i % DECKS}', 'Question ${i}', 'Answer ${i}', '${now}', 'note-${i}', '${type}');`,
    );
  }
  lines.push('COMMIT;');
  return lines.join('\n');
}

const text = csvText();
const scriptFile = join(tmpdir(), `import-bench-${process.pid}.sql`);
const schemaFile = join(tmpdir(), `import-bench-schema-${process.pid}.sql`);
const shellFile = join(tmpdir(), `import-bench-${process.pid}.db`);
writeFileSync(scriptFile, shellScript());
const timings = { dialog: [] as number[], shell: [] as number[] };

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

async function importOnce(): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM decks');
  await db.execute('DELETE FROM subject_areas');
  // The shell's database: the same schema (tables, indexes, triggers), empty, made fresh for
  // each run.
  const schema = await db.select<Array<{ sql: string }>>(
    `SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid`,
  );
  writeFileSync(schemaFile, schema.map((row) => `${row.sql};`).join('\n'));
  rmSync(shellFile, { force: true });
  execFileSync('sqlite3', [shellFile, `.read ${schemaFile}`], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });

  // The dialog's road: the file's text parsed into the preview's document, then the import.
  const start = performance.now();
  const parsed = parseImportText(text);
  const result = await runImport({
    sourceName: 'bench.csv',
    ...parsed,
    deckCount: countDecks(parsed.records),
  });
  timings.dialog.push(performance.now() - start);
  expect(result).toEqual({ importedCards: ROWS, createdDecks: DECKS });

  const shellStart = performance.now();
  execFileSync('sqlite3', [shellFile, `.read ${scriptFile}`], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  timings.shell.push(performance.now() - shellStart);
}

function report(_task: unknown, mode?: 'warmup' | 'run') {
  if (mode !== 'run' || timings.dialog.length === 0) return;
  const dialog = median(timings.dialog);
  const shell = median(timings.shell);
  const seconds = (values: number[]) => values.map((t) => (t / 1000).toFixed(2)).join(', ');
  process.stdout.write(
    `[csv import bench] ${ROWS} rows (${AREAS} areas, ${DECKS} decks, ${ROWS} notes and cards)\n` +
      `  dialog's road (parse, match, one import command): median ${(dialog / 1000).toFixed(2)} s` +
      ` (${seconds(timings.dialog)} s)\n` +
      `  sqlite3 shell, the same rows in one transaction:  median ${(shell / 1000).toFixed(2)} s` +
      ` (${seconds(timings.shell)} s)\n` +
      `  ratio dialog / shell: ${(dialog / shell).toFixed(2)}× (goal ≤ ${GOAL_RATIO}×)\n`,
  );
  rmSync(shellFile, { force: true });
  rmSync(scriptFile, { force: true });
  rmSync(schemaFile, { force: true });
}

describe('CSV import', () => {
  bench(`import ${ROWS} rows`, importOnce, {
    iterations: RUNS,
    time: 0,
    warmupIterations: 0,
    warmupTime: 0,
    teardown: report,
  });
});

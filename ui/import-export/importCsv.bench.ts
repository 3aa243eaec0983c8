// Benchmark (make bench): 10,000 CSV rows parsed and imported through the real backend, one
// note command per row as the import writes them. Prints the median of the runs and the time
// per row, to set beside note_commands_bench's time per command. Goal: ≤ 10 s.
import { bench, describe, expect } from 'vitest';
import { getDatabase } from '@/data/database';
import { importRecords } from './importRecords';
import { parseImportText } from './importText';

const ROWS = 10_000;
const RUNS = 3;
const GOAL_MS = 10_000;

function csvText(): string {
  const lines = ['subject_area;deck;type;front;back;accepted_answers'];
  for (let i = 0; i < ROWS; i++) {
    const type = i % 5 === 0 ? 'typed-recall' : 'basic';
    lines.push(`Area ${i % 4};Deck ${i % 20};${type};Question ${i};Answer ${i};a${i}|b${i}`);
  }
  return lines.join('\r\n');
}

const text = csvText();
const timings: number[] = [];

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

async function importOnce(): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM decks');
  await db.execute('DELETE FROM subject_areas');
  const start = performance.now();
  const result = await importRecords(parseImportText(text).records);
  timings.push(performance.now() - start);
  expect(result.importedCards).toBe(ROWS);
}

function report(_task: unknown, mode?: 'warmup' | 'run') {
  if (mode !== 'run' || timings.length === 0) return;
  const middle = median(timings);
  process.stdout.write(
    `[csv import bench] ${ROWS} rows: median ${(middle / 1000).toFixed(2)} s ` +
      `(${(middle / ROWS).toFixed(2)} ms per row) over ${timings.length} runs ` +
      `(${timings.map((t) => (t / 1000).toFixed(1)).join(', ')} s; goal ≤ ${GOAL_MS / 1000} s)\n`,
  );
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

// Benchmark (make bench; skipped in the test run): 10,000 CSV rows parsed and imported through
// the real backend, one note command per row as the import writes them. Prints the median of
// the runs and the time per row, to set beside note_commands_bench's time per command.
import { describe, expect, it } from 'vitest';
import { getDatabase } from '@/data/database';
import { importRecords } from './importRecords';
import { parseImportText } from './importText';

const ROWS = 10_000;
const RUNS = Number(process.env.KORVAN_BENCH_RUNS ?? 3);
const GOAL_MS = 10_000;

function csvText(): string {
  const lines = ['subject_area;deck;type;front;back;accepted_answers'];
  for (let i = 0; i < ROWS; i++) {
    const type = i % 5 === 0 ? 'typed-recall' : 'basic';
    lines.push(`Area ${i % 4};Deck ${i % 20};${type};Question ${i};Answer ${i};a${i}|b${i}`);
  }
  return lines.join('\r\n');
}

describe.runIf(process.env.KORVAN_BENCH === '1')('CSV import benchmark', () => {
  it(`imports ${ROWS} rows`, async () => {
    const text = csvText();
    const db = await getDatabase();
    const times: number[] = [];
    for (let run = 0; run < RUNS; run++) {
      await db.execute('DELETE FROM decks');
      await db.execute('DELETE FROM subject_areas');
      const started = performance.now();
      const result = await importRecords(parseImportText(text).records);
      times.push(performance.now() - started);
      expect(result.importedCards).toBe(ROWS);
    }
    const sorted = [...times].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)];
    console.log(
      `csv_import_bench: ${ROWS} rows, ${RUNS} runs: median ${(median / 1000).toFixed(2)} s ` +
        `(${(median / ROWS).toFixed(2)} ms per row; runs ${times.map((t) => (t / 1000).toFixed(2)).join(', ')} s); ` +
        `goal ${GOAL_MS / 1000} s: ${median <= GOAL_MS ? 'met' : 'not met'}`,
    );
  }, 3_600_000);
});

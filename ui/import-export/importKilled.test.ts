// Guards against the partial import a killed program used to leave behind (the cards, decks and
// areas of the rows written so far, never undone): the import's command runs in a second test
// host on this file's collection and is killed (SIGKILL) at moments spread over its run; after
// every kill the collection equals the one before the import or the one after it.
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { beforeEach, expect, it } from 'vitest';
import { getDatabase } from '@/data/database';
import { getDatabasePath } from '@/data/storageLayout';
import { testFolders, testHostPath } from '@/test/testing';
import { importNoteRow, type ImportBatch } from './importCommand';
import { parseImportText } from './importText';

const ROWS = 10_000;
const KILL_POINTS = 8;

interface Collection {
  integrity: string;
  areas: number;
  decks: number;
  notes: number;
  cards: number;
}

async function collection(): Promise<Collection> {
  const db = await getDatabase();
  const [check] = await db.select<Array<{ integrity_check: string }>>('PRAGMA integrity_check');
  const [counts] = await db.select<Array<Omit<Collection, 'integrity'>>>(
    `SELECT (SELECT COUNT(*) FROM subject_areas) AS areas, (SELECT COUNT(*) FROM decks) AS decks,
            (SELECT COUNT(*) FROM card_notes) AS notes, (SELECT COUNT(*) FROM cards) AS cards`,
  );
  return { integrity: check.integrity_check, ...counts };
}

async function batch(): Promise<ImportBatch> {
  const lines = ['deck;front;back'];
  for (let i = 0; i < ROWS; i++) lines.push(`Deck;Frage ${i};Antwort ${i}`);
  return {
    areas: [{ id: 'area', name: 'Bereich', sortOrder: 0 }],
    decks: [{ id: 'deck', name: 'Deck', description: '', subjectAreaId: 'area', sortOrder: 0 }],
    notes: parseImportText(lines.join('\n')).records.map((record) => importNoteRow('deck', record)),
  };
}

/**
 * Runs the import in a host of its own (the same folders as this file's host) and kills it
 * `killAfter` ms after its start unless it answered first. Resolves with the time it ran.
 */
async function importInHost(args: Record<string, unknown>, killAfter: number): Promise<number> {
  const folders = testFolders();
  const child = spawn(testHostPath, [], {
    env: {
      ...process.env,
      HOME: folders.home,
      XDG_CONFIG_HOME: dirname(folders.config),
      XDG_DATA_HOME: dirname(folders.data),
      XDG_CACHE_HOME: dirname(folders.cache),
      XDG_RUNTIME_DIR: join(folders.home, 'run'),
    },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const start = performance.now();
  const exited = new Promise<void>((done) => child.on('exit', () => done()));
  const answered = new Promise<void>((done, fail) => {
    let out = '';
    child.stdout.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      if (!out.includes('\n')) return;
      const answer = JSON.parse(out.slice(0, out.indexOf('\n'))) as { ok: boolean };
      if (answer.ok) done();
      else fail(new Error(out));
    });
  });
  // A host killed before it has read the whole request breaks the pipe: the kill is the point.
  child.stdin.on('error', () => undefined);
  child.stdin.write(`${JSON.stringify({ id: 1, cmd: 'import_card_rows', args })}\n`);
  const timer = setTimeout(() => child.kill('SIGKILL'), killAfter);
  await Promise.race([answered, exited]);
  const ran = performance.now() - start;
  clearTimeout(timer);
  child.stdin.end();
  child.kill('SIGKILL');
  await exited;
  return ran;
}

beforeEach(async () => {
  const db = await getDatabase();
  await db.execute('DELETE FROM decks');
  await db.execute('DELETE FROM subject_areas');
});

it('leaves the collection as before or after the import, wherever it is killed', async () => {
  const args = {
    databasePath: await getDatabasePath(),
    ...(await batch()),
    createdAt: '2024-05-01T00:00:00.000Z',
  };
  const before = await collection();
  const duration = await importInHost(args, 120_000);
  const after = await collection();
  expect(after).toEqual({ integrity: 'ok', areas: 1, decks: 1, notes: ROWS, cards: ROWS });

  const seen = { before: 0, after: 0 };
  for (let point = 0; point < KILL_POINTS; point++) {
    const db = await getDatabase();
    await db.execute('DELETE FROM decks');
    await db.execute('DELETE FROM subject_areas');
    // Spread over the run, from the host's start to a little past its answer.
    const moment = ((point + Math.random()) / KILL_POINTS) * duration * 1.1;
    await importInHost(args, moment);
    const now = await collection();
    if (now.cards === 0) {
      expect(now).toEqual(before);
      seen.before += 1;
    } else {
      expect(now).toEqual(after);
      seen.after += 1;
    }
  }
  expect(seen.before + seen.after).toBe(KILL_POINTS);
}, 300_000);

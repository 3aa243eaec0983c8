// The page's one database connection. Opening it brings any file up to the current schema in
// place: the steps of schema-steps.json run in their order at every open (the C++ tests build
// their databases from the same file).
import { invoke } from '@/platform/core';
import { Database } from '@/platform/sql';
import schemaSteps from './schema-steps.json';
import { getDatabaseUrl } from './storageLayout';

export type { Database };

interface AddColumnStep {
  addColumn: { table: string; column: string; type: string };
}

type SchemaStep = { sql: string } | AddColumnStep | { migrateLegacyCards: true };

const SCHEMA_STEPS: readonly SchemaStep[] = schemaSteps as readonly SchemaStep[];

let cached: Promise<Database> | null = null;

/** The open connection; the first call opens it, every later one gets the same promise. */
export function getDatabase(): Promise<Database> {
  cached ??= openDatabase();
  return cached;
}

/**
 * Forgets the connection and asks the SQL plugin to close every database it holds, also when
 * the open had failed (the file may still be held from before the failing step). After a failed
 * open it then fails with the open's error.
 */
export async function closeDatabase(): Promise<void> {
  const pending = cached;
  if (!pending) return;
  cached = null;
  let openError: { error: unknown } | null = null;
  try {
    await pending;
  } catch (error) {
    openError = { error };
  }
  if (openError) {
    await closeAllDatabases().catch((error: unknown) => {
      console.warn('[KORVAN Dedod] Database could not be closed:', error);
    });
    throw openError.error;
  }
  await closeAllDatabases();
}

/**
 * Lets go of every database file before the files themselves are copied or replaced. Unlike
 * `closeDatabase`, an earlier failed open is no failure here: it fails only when the plugin
 * could not close, that is when a file may still be held.
 */
export async function releaseDatabase(): Promise<void> {
  const pending = cached;
  cached = null;
  // An open still in flight would otherwise finish after the close and hold the file again.
  if (pending) await pending.catch(() => undefined);
  await closeAllDatabases();
}

export async function reopenDatabase(): Promise<Database> {
  await closeDatabase();
  cached = openDatabase();
  return cached;
}

/** `close` without a database name closes every database the plugin has open. */
function closeAllDatabases(): Promise<boolean> {
  return invoke<boolean>('plugin:sql|close', {});
}

async function openDatabase(): Promise<Database> {
  const url = await getDatabaseUrl();
  const db = await Database.load(url);
  try {
    await runSchemaSteps(db);
  } catch (error) {
    // Let go of the file, or it stays held by the plugin behind a connection nobody can reach.
    await db.close().catch((closeError: unknown) => {
      console.warn('[KORVAN Dedod] Database could not be closed:', closeError);
    });
    throw error;
  }
  return db;
}

async function runSchemaSteps(db: Database): Promise<void> {
  for (const step of SCHEMA_STEPS) {
    if ('sql' in step) {
      await db.execute(step.sql);
    } else if ('addColumn' in step) {
      const { table, column, type } = step.addColumn;
      await addColumnIfMissing(db, table, column, type);
    } else {
      await migrateLegacyCards(db);
    }
  }
}

const IDENTIFIER = /^[A-Za-z_][A-Za-z0-9_]*$/;

/**
 * Adds the column unless the table has one of that exact name (its type and default are not
 * compared). Table and column names cannot be bound; they come from the fixed schema steps and
 * are checked to be plain identifiers before they go into the statement.
 */
async function addColumnIfMissing(
  db: Database,
  table: string,
  column: string,
  typeText: string,
): Promise<void> {
  if (!IDENTIFIER.test(table) || !IDENTIFIER.test(column)) {
    throw new Error(`Invalid schema identifier: ${table}.${column}`);
  }
  const columns = await db.select<Array<{ name: string }>>(
    'SELECT name FROM pragma_table_info(?)',
    [table],
  );
  if (columns.some((row) => row.name === column)) return;
  await db.execute(`ALTER TABLE ${table} ADD COLUMN ${column} ${typeText}`);
}

interface LegacyCardRow {
  id: string;
  deck_id: string;
  front: string;
  back: string;
  created_at: string;
}

const LEGACY_CONDITION = "(cards.note_id IS NULL OR TRIM(cards.note_id) = '')";
const DECK_EXISTS = 'EXISTS (SELECT 1 FROM decks WHERE decks.id = cards.deck_id)';

/**
 * Gives every card without a note a basic note "legacy:<card id>" holding its texts. A card
 * whose deck is gone (possible in files written without foreign keys) cannot get a note while
 * foreign keys are enforced; it is left as it is and counted in a warning, so that the program
 * still opens.
 */
async function migrateLegacyCards(db: Database): Promise<void> {
  const cards = await db.select<LegacyCardRow[]>(
    `SELECT id, deck_id, front, back, created_at FROM cards
     WHERE ${LEGACY_CONDITION} AND ${DECK_EXISTS}`,
  );
  for (const card of cards) {
    const noteId = `legacy:${card.id}`;
    const content = JSON.stringify({ front: card.front, back: card.back });
    await db.execute(
      `INSERT OR IGNORE INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
       VALUES (?, ?, ?, ?, ?, ?)`,
      [noteId, card.deck_id, 'basic', content, card.created_at, card.created_at],
    );
    await db.execute('UPDATE cards SET note_id = ?, template_key = ? WHERE id = ?', [
      noteId,
      'basic',
      card.id,
    ]);
  }
  const [orphans] = await db.select<Array<{ count: number }>>(
    `SELECT COUNT(*) AS count FROM cards WHERE ${LEGACY_CONDITION} AND NOT ${DECK_EXISTS}`,
  );
  if (orphans && orphans.count > 0) {
    console.warn(
      '[KORVAN Dedod] Cards without a note whose deck no longer exists were left unmigrated:',
      orphans.count,
    );
  }
}

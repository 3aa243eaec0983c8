// The page's one database connection. Opening it brings any file up to the current schema in
// place: the steps of schema-steps.json run in their order at every open (the C++ tests build
// their databases from the same file).
import { invoke } from '@/platform/core';
import { Database } from '@/platform/sql';
import { CARD_TYPES } from './noteTypeNames';
import schemaSteps from './schema-steps.json';
import { getDatabaseUrl } from './storageLayout';

export type { Database };

interface AddColumnStep {
  addColumn: { table: string; column: string; type: string };
}

type SchemaStep = { sql: string } | AddColumnStep | { migrateLegacyCards: true };

/**
 * Where a step names the note types (the CHECK on card_notes.type): filled from the list the
 * note types are registered by, as the backend's runners fill it from their table.
 */
const NOTE_TYPES_PLACEHOLDER = '{noteTypes}';
const NOTE_TYPES_SQL = CARD_TYPES.map((type) => `'${type}'`).join(', ');

const SCHEMA_STEPS: readonly SchemaStep[] = (schemaSteps as readonly SchemaStep[]).map((step) =>
  'sql' in step ? { sql: step.sql.replaceAll(NOTE_TYPES_PLACEHOLDER, NOTE_TYPES_SQL) } : step,
);

/**
 * The schema's version: the number of steps this program knows, stamped into the file's
 * `user_version` once they have run, so that a file a later program wrote (more steps) is known
 * as newer (the backend's `check_collection` compares).
 */
export const SCHEMA_VERSION = SCHEMA_STEPS.length;

const SCHEMA_STATEMENT = /^\s*(CREATE|PRAGMA)\b/i;

/**
 * Whether the steps before the migration of legacy cards only build the schema (tables, indexes,
 * triggers, pragmas, added columns) and so change no card: then the cards without a note as the
 * file opened are the ones that migration finds.
 */
const NO_CARD_CHANGES_BEFORE_MIGRATION = SCHEMA_STEPS.slice(
  0,
  Math.max(
    0,
    SCHEMA_STEPS.findIndex((step) => 'migrateLegacyCards' in step),
  ),
).every((step) => !('sql' in step) || SCHEMA_STATEMENT.test(step.sql));

/**
 * An open under way or done: `opened` settles once every schema step has answered; `stepsSent`
 * as soon as the last of them has gone out (with null when the open failed before that).
 */
interface Opening {
  opened: Promise<Database>;
  stepsSent: Promise<Database | null>;
}

let cached: Opening | null = null;

/** The open connection; the first call opens it, every later one gets the same promise. */
export function getDatabase(): Promise<Database> {
  cached ??= openDatabase();
  return cached.opened;
}

/**
 * Sends the queries of `read` on the connection right behind the open's last schema step, as
 * soon as that step has gone out rather than once it has answered, so that the start's reads
 * need no round trip of their own; settles once the open has, whose failure is the one reported.
 * For reads only: they may run behind a step that failed.
 */
export async function readBehindOpen<T>(read: (db: Database) => Promise<T>): Promise<T> {
  const opened = getDatabase();
  const db = await (cached?.stepsSent ?? null);
  if (!db) return read(await opened);
  const answer = read(db);
  // Behind a failed open, the open's error is the answer.
  answer.catch(() => undefined);
  await opened;
  return answer;
}

/**
 * Forgets the connection and asks the SQL plugin to close every database it holds, also when
 * the open had failed (the file may still be held from before the failing step). After a failed
 * open it then fails with the open's error.
 */
export async function closeDatabase(): Promise<void> {
  const pending = cached?.opened;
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
  const pending = cached?.opened;
  cached = null;
  // An open still in flight would otherwise finish after the close and hold the file again.
  if (pending) await pending.catch(() => undefined);
  await closeAllDatabases();
}

export async function reopenDatabase(): Promise<Database> {
  await closeDatabase();
  cached = openDatabase();
  return cached.opened;
}

/** `close` without a database name closes every database the plugin has open. */
function closeAllDatabases(): Promise<boolean> {
  return invoke<boolean>('plugin:sql|close', {});
}

function openDatabase(): Opening {
  let stepsSent: (db: Database | null) => void = () => undefined;
  const sent = new Promise<Database | null>((resolve) => {
    stepsSent = resolve;
  });
  const opened = openAndUpgrade(stepsSent);
  // Failing before its last step went out, the open leaves reads nothing to queue behind.
  opened.catch(() => stepsSent(null));
  return { opened, stepsSent: sent };
}

async function openAndUpgrade(stepsSent: (db: Database) => void): Promise<Database> {
  const url = await getDatabaseUrl();
  const { db: ahead, loaded } = Database.loadAhead(url);
  // The file's tables are read right behind the open; a failed open is the error to report.
  const tables = readAllColumns(ahead);
  tables.catch(() => undefined);
  // And its cards without a note, which a file without that column cannot tell (null).
  const withoutNote = NO_CARD_CHANGES_BEFORE_MIGRATION
    ? readLegacyCards(ahead).catch(() => null)
    : Promise.resolve(null);
  const db = await loaded;
  try {
    await runSchemaSteps(db, await tables, await withoutNote, () => stepsSent(db));
  } catch (error) {
    // Let go of the file, or it stays held by the plugin behind a connection nobody can reach.
    await db.close().catch((closeError: unknown) => {
      console.warn('[KORVAN Dedod] Database could not be closed:', closeError);
    });
    throw error;
  }
  return db;
}

/**
 * The steps in their order, in as few calls and round trips as the bridge allows: the columns of
 * every table are read once (`tables`), and the statements between two reads run as one script.
 * An added column is decided from that read; a table the script creates takes the columns of its
 * statement, or, where they cannot be told from it, is read after its creation has run. A read
 * goes out right behind the script before it (the plugin runs a file's calls in order), and its
 * answer counts once that script has succeeded. On a new file, and on a current one whose cards
 * all had a note as it opened (`withoutNote`, null when unknown), all steps go out as one script.
 * `allSent` is told once the last call has gone out.
 */
async function runSchemaSteps(
  db: Database,
  tables: FileTables,
  withoutNote: readonly LegacyCardRow[] | null,
  allSent: () => void,
): Promise<void> {
  const { columns, version } = tables;
  // Tables missing from the file when it was read: a step that creates one gives it exactly the
  // columns of its statement, so they need not be read back (on a new file, none is).
  const absent = (table: string) => !columns.has(table);
  const createdHere = new Set<string>();
  let script: string[] = [];
  // Scripts sent whose answers nobody has waited for yet, in their order.
  let unanswered: Array<Promise<unknown>> = [];
  const send = () => {
    if (script.length === 0) return;
    const call = db.execute(asOneTransaction(script));
    script = [];
    call.catch(() => undefined);
    unanswered.push(call);
  };
  // Every script sent has succeeded; else the first to fail is the error.
  const answered = async () => {
    const calls = unanswered;
    unanswered = [];
    for (const call of calls) await call;
  };
  const readBehindScript = async <T>(read: () => Promise<T>): Promise<T> => {
    send();
    const answer = read();
    answer.catch(() => undefined);
    await answered();
    return answer;
  };
  for (const step of SCHEMA_STEPS) {
    if ('sql' in step) {
      const created = createdTable(step.sql);
      if (created && absent(created.table)) {
        columns.set(created.table, created.columns);
        createdHere.add(created.table);
      }
      script.push(step.sql);
    } else if ('addColumn' in step) {
      const { table, column, type } = step.addColumn;
      if (!IDENTIFIER.test(table) || !IDENTIFIER.test(column)) {
        throw new Error(`Invalid schema identifier: ${table}.${column}`);
      }
      let known = columns.get(table);
      if (!known) {
        known = await readBehindScript(() => readColumns(db, table));
        columns.set(table, known);
      }
      // Added unless the table has a column of that exact name (type and default not compared).
      if (known.has(column)) continue;
      script.push(`ALTER TABLE ${table} ADD COLUMN ${column} ${type}`);
      known.add(column);
    } else if (!createdHere.has('cards') && withoutNote?.length !== 0) {
      // Cards made by this very script are none, so none is without a note.
      await migrateLegacyCards(db, await readBehindScript(() => readLegacyCards(db)));
    }
  }
  if (version < SCHEMA_VERSION) script.push(`PRAGMA user_version = ${SCHEMA_VERSION}`);
  send();
  allSent();
  await answered();
}

/**
 * The statements as one script that commits once: each statement on its own would commit (and
 * wait for the disk) by itself, some forty times on a new file. A pragma has no effect inside a
 * transaction, so the pragmas run in front of it. A failing statement rolls the script back.
 */
function asOneTransaction(statements: readonly string[]): string {
  const pragmas = statements.filter((sql) => PRAGMA.test(sql));
  const rest = statements.filter((sql) => !PRAGMA.test(sql));
  const transaction = rest.length > 0 ? ['BEGIN', ...rest, 'COMMIT'] : [];
  return `${[...pragmas, ...transaction].join(';\n')};`;
}

const PRAGMA = /^\s*PRAGMA\b/i;

const CREATE_TABLE = /^\s*CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s+([A-Za-z_][A-Za-z0-9_]*)\s*\(/i;
const TABLE_CONSTRAINT = /^(CONSTRAINT|PRIMARY|FOREIGN|UNIQUE|CHECK)\b/i;

/**
 * The table a `CREATE TABLE IF NOT EXISTS` statement makes and its column names, read from the
 * statement's definitions (split at the commas outside parentheses and quotes); null for any
 * other statement, or one whose definitions are not plain enough to be sure of.
 */
function createdTable(sql: string): { table: string; columns: Set<string> } | null {
  const head = CREATE_TABLE.exec(sql);
  if (!head?.[1]) return null;
  const definitions: string[] = [];
  let depth = 0;
  let quote: string | null = null;
  let start = head[0].length;
  for (let at = start; at < sql.length; at += 1) {
    const char = sql[at];
    if (quote) {
      if (char === quote) quote = null;
    } else if (char === "'" || char === '"' || char === '`') {
      quote = char;
    } else if (char === '(') {
      depth += 1;
    } else if (char === ')' && depth > 0) {
      depth -= 1;
    } else if (char === ',' && depth === 0) {
      definitions.push(sql.slice(start, at));
      start = at + 1;
    } else if (char === ')') {
      definitions.push(sql.slice(start, at));
      const columns = new Set<string>();
      for (const definition of definitions) {
        const text = definition.trim();
        if (TABLE_CONSTRAINT.test(text)) continue;
        const name = /^[A-Za-z_][A-Za-z0-9_]*(?=\s|$)/.exec(text)?.[0];
        if (!name) return null;
        columns.add(name);
      }
      return columns.size > 0 ? { table: head[1], columns } : null;
    }
  }
  return null;
}

/**
 * Table and column names cannot be bound; they come from the fixed schema steps and are
 * checked to be plain identifiers before they go into a statement.
 */
const IDENTIFIER = /^[A-Za-z_][A-Za-z0-9_]*$/;

/** Table → its column names, for every table the file has; and the file's schema version. */
interface FileTables {
  columns: Map<string, Set<string>>;
  version: number;
}

async function readAllColumns(db: Database): Promise<FileTables> {
  const rows = await db.select<
    Array<{ table_name: string; column_name: string; schema_version: number }>
  >(
    `SELECT tables.name AS table_name, info.name AS column_name,
       (SELECT user_version FROM pragma_user_version) AS schema_version
     FROM sqlite_master AS tables, pragma_table_info(tables.name) AS info
     WHERE tables.type = 'table'`,
  );
  const columns = new Map<string, Set<string>>();
  for (const row of rows) {
    let known = columns.get(row.table_name);
    if (!known) columns.set(row.table_name, (known = new Set()));
    known.add(row.column_name);
  }
  return { columns, version: Number(rows[0]?.schema_version ?? 0) };
}

async function readColumns(db: Database, table: string): Promise<Set<string>> {
  const rows = await db.select<Array<{ name: string }>>('SELECT name FROM pragma_table_info(?)', [
    table,
  ]);
  return new Set(rows.map((row) => row.name));
}

interface LegacyCardRow {
  id: string;
  deck_id: string;
  front: string;
  back: string;
  created_at: string;
  deck_exists: number;
}

/**
 * A card without a note: its note id NULL or only spaces (TRIM's default), as text or as a blob.
 * Written as ranges of the note-id index, so that a current file (every card with a note) is
 * checked without reading its cards: spaces-only texts all sort below "!", blobs after texts.
 */
const LEGACY_CONDITION = `(cards.note_id IS NULL
  OR (cards.note_id < '!' AND TRIM(cards.note_id) = '')
  OR (cards.note_id >= x'' AND TRIM(cards.note_id) = ''))`;

/** The cards without a note, with whether their deck is still there. */
function readLegacyCards(db: Database): Promise<LegacyCardRow[]> {
  return db.select<LegacyCardRow[]>(
    `SELECT id, deck_id, front, back, created_at,
       EXISTS (SELECT 1 FROM decks WHERE decks.id = cards.deck_id) AS deck_exists
     FROM cards WHERE ${LEGACY_CONDITION}`,
  );
}

/**
 * Gives every card without a note a basic note "legacy:<card id>" holding its texts. A card
 * whose deck is gone (possible in files written without foreign keys) cannot get a note while
 * foreign keys are enforced; it is left as it is and counted in a warning, so that the program
 * still opens.
 */
async function migrateLegacyCards(db: Database, cards: readonly LegacyCardRow[]): Promise<void> {
  let orphans = 0;
  for (const card of cards) {
    if (!Number(card.deck_exists)) {
      orphans += 1;
      continue;
    }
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
  if (orphans > 0) {
    console.warn(
      '[KORVAN Dedod] Cards without a note whose deck no longer exists were left unmigrated:',
      orphans,
    );
  }
}

// All-or-nothing writes of several statements on the page's connection. The SQL plugin binds
// values to a script's first statement only, and runs each call as one job on the connection,
// one after another. So a script first stores its values as one JSON array in a one-row
// temporary table, and the statements between BEGIN and COMMIT read them from there with
// `scriptValue`: the whole write is one job, and no other statement of the page can run inside
// the transaction.
import type { Database } from '@/platform/sql';

const VALUES_TABLE = 'temp.korvan_script_values';

const PREPARE = `CREATE TEMP TABLE IF NOT EXISTS korvan_script_values (
  id INTEGER PRIMARY KEY CHECK (id = 1), value_list TEXT NOT NULL)`;

/**
 * The SQL expression of value number `index` (from 0) of the running script: a JSON string
 * reads as TEXT, an integer as INTEGER, a fraction as REAL, null as NULL, and an array or object
 * as its JSON text.
 */
export function scriptValue(index: number): string {
  if (!Number.isInteger(index) || index < 0) throw new Error(`Invalid script value: ${index}`);
  return `(SELECT json_extract(value_list, '$[${index}]') FROM ${VALUES_TABLE})`;
}

/**
 * Runs `statements` (each without its ";") in one transaction with `values` available through
 * `scriptValue`. A failing statement stops the script, and the plugin rolls back what its BEGIN
 * opened, so either all statements took effect or none did.
 */
// The connections whose values table exists: a temporary table lives as long as its
// connection, and a reopened database is a new Database object.
const prepared = new WeakSet<Database>();

export async function runTransactionScript(
  db: Database,
  statements: readonly string[],
  values: readonly unknown[],
): Promise<void> {
  if (!prepared.has(db)) {
    await db.execute(PREPARE);
    prepared.add(db);
  }
  const script = [
    `INSERT OR REPLACE INTO ${VALUES_TABLE} (id, value_list) VALUES (1, ?)`,
    'BEGIN',
    ...statements,
    'COMMIT',
    `DELETE FROM ${VALUES_TABLE}`,
  ].join(';\n');
  await db.execute(`${script};`, [JSON.stringify(values)]);
}

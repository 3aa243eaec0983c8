// The learning hub's remembered choice: the last subject area and the chosen decks of every
// area, in a single row of its own table, created on first use.
import { getDatabase } from '@/data/database';

/** The area key of the decks without a known subject area. */
export const UNGROUPED_AREA_KEY = '__ungrouped__';

export interface LearningHubPreferences {
  lastAreaKey: string | null;
  /** Area key → chosen deck ids of that area. An area without an entry has all decks chosen. */
  selectedDeckIdsByArea: Record<string, string[]>;
}

// Keys that would reach an object's prototype rather than become one of its entries.
const FORBIDDEN_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

export async function ensureLearningHubPreferences(): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    `CREATE TABLE IF NOT EXISTS learning_hub_preferences (
      id INTEGER PRIMARY KEY NOT NULL CHECK (id = 1),
      last_area_key TEXT,
      selected_decks_json TEXT NOT NULL DEFAULT '{}'
    )`,
  );
  await db.execute(
    `INSERT OR IGNORE INTO learning_hub_preferences (id, last_area_key, selected_decks_json)
     VALUES (1, NULL, '{}')`,
  );
}

/**
 * The stored choice map from its JSON text: anything but an object of lists reads as no choice;
 * of each list only the texts are kept, each once, in their order.
 */
export function sanitizeSelectedDecks(json: string | null | undefined): Record<string, string[]> {
  let parsed: unknown;
  try {
    parsed = JSON.parse(json ?? '{}');
  } catch {
    return {};
  }
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return {};
  const result: Record<string, string[]> = {};
  for (const [key, value] of Object.entries(parsed)) {
    if (FORBIDDEN_KEYS.has(key) || !Array.isArray(value)) continue;
    const ids = value.filter((id): id is string => typeof id === 'string');
    result[key] = [...new Set(ids)];
  }
  return result;
}

interface PreferencesRow {
  last_area_key: string | null;
  selected_decks_json: string | null;
}

export async function loadLearningHubPreferences(): Promise<LearningHubPreferences> {
  await ensureLearningHubPreferences();
  const db = await getDatabase();
  const rows = await db.select<PreferencesRow[]>(
    'SELECT last_area_key, selected_decks_json FROM learning_hub_preferences WHERE id = 1',
  );
  const row = rows[0];
  return {
    lastAreaKey: typeof row?.last_area_key === 'string' ? row.last_area_key : null,
    selectedDeckIdsByArea: sanitizeSelectedDecks(row?.selected_decks_json),
  };
}

export async function saveLearningHubPreferences(
  preferences: LearningHubPreferences,
): Promise<void> {
  await ensureLearningHubPreferences();
  const db = await getDatabase();
  await db.execute(
    'UPDATE learning_hub_preferences SET last_area_key = ?, selected_decks_json = ? WHERE id = 1',
    [preferences.lastAreaKey, JSON.stringify(preferences.selectedDeckIdsByArea)],
  );
}

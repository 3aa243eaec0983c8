// The user's preferences: the single row of `app_settings`, normalised on the way in and out,
// with a copy in memory for code that cannot wait for the database.
import { getDatabase, readBehindOpen } from '@/data/database';
import {
  fireWindowEvent,
  listenWindowEvent,
  SETTINGS_CHANGED,
  STORAGE_CHANGED,
} from '@/data/windowEvents';
import { isLanguageCode, type LanguageCode } from '@/i18n/languages';

const THEMES = ['dark', 'light'] as const;

/** Any registry language; those without a dictionary show German. */
export type SettingsLanguage = LanguageCode;
export type Theme = (typeof THEMES)[number];

export interface AppSettings {
  dailyGoal: number;
  requestRetention: number;
  language: SettingsLanguage;
  theme: Theme;
}

declare module '@/data/windowEvents' {
  interface WindowEventDetails {
    /** The settings row was saved; the detail is the stored record. */
    'korvan-learn:settings-changed': AppSettings;
  }
}

export const DEFAULT_SETTINGS: Readonly<AppSettings> = Object.freeze({
  dailyGoal: 50,
  requestRetention: 0.9,
  language: 'de',
  theme: 'dark',
});

const SETTINGS_LIMITS = Object.freeze({
  dailyGoal: Object.freeze({ min: 1, max: 500 }),
  requestRetention: Object.freeze({ min: 0.7, max: 0.99 }),
});

function normalizeSettingsLanguage(value: unknown): SettingsLanguage {
  return typeof value === 'string' && isLanguageCode(value) ? value : 'de';
}

function normalizeTheme(value: unknown): Theme {
  return typeof value === 'string' && (THEMES as readonly string[]).includes(value)
    ? (value as Theme)
    : 'dark';
}

/**
 * Clamped into the range; anything that is not a finite number (NaN slips through Math.max and
 * Math.min, and a stored NaN makes every later save fail) becomes the default.
 */
function clampNumber(value: unknown, min: number, max: number, fallback: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.min(max, Math.max(min, value));
}

export function normalizeSettings(settings: AppSettings): AppSettings {
  const { dailyGoal, requestRetention } = SETTINGS_LIMITS;
  return {
    dailyGoal: Math.round(
      clampNumber(settings.dailyGoal, dailyGoal.min, dailyGoal.max, DEFAULT_SETTINGS.dailyGoal),
    ),
    requestRetention: clampNumber(
      settings.requestRetention,
      requestRetention.min,
      requestRetention.max,
      DEFAULT_SETTINGS.requestRetention,
    ),
    language: normalizeSettingsLanguage(settings.language),
    theme: normalizeTheme(settings.theme),
  };
}

// The last loaded or saved record, never changed in place: a new one replaces it, so that
// useSettings can hand it out as its snapshot.
let cachedSettings: Readonly<AppSettings> = Object.freeze({ ...DEFAULT_SETTINGS });
/** Whether the cache holds a record read from or written to the database. */
let cacheFilled = false;
const subscribers = new Set<() => void>();

// Another storage location holds another settings row: the next reader loads it.
if (typeof window !== 'undefined') {
  listenWindowEvent(STORAGE_CHANGED, () => {
    cacheFilled = false;
  });
}

function cache(settings: AppSettings): void {
  cachedSettings = Object.freeze({ ...settings });
  cacheFilled = true;
  for (const subscriber of subscribers) subscriber();
}

/** A copy of the last loaded or saved settings; the defaults before the first of them. */
export function getCachedSettings(): AppSettings {
  return { ...cachedSettings };
}

/** The cached record itself, frozen; the same object until the next load or save. */
export function settingsSnapshot(): Readonly<AppSettings> {
  return cachedSettings;
}

/** Calls `onChange` after every load and save; answers the function that stops. */
export function subscribeToSettings(onChange: () => void): () => void {
  subscribers.add(onChange);
  return () => {
    subscribers.delete(onChange);
  };
}

interface SettingsRow {
  daily_goal: unknown;
  request_retention: unknown;
  language: unknown;
  theme: unknown;
}

export async function loadSettings(): Promise<AppSettings> {
  const rows = await readBehindOpen((db) =>
    db.select<SettingsRow[]>(
      'SELECT daily_goal, request_retention, language, theme FROM app_settings WHERE id = ?',
      [1],
    ),
  );
  const row = rows[0];
  const loaded = normalizeSettings({
    dailyGoal: Number(row?.daily_goal ?? DEFAULT_SETTINGS.dailyGoal),
    requestRetention: Number(row?.request_retention ?? DEFAULT_SETTINGS.requestRetention),
    language: normalizeSettingsLanguage(row?.language),
    theme: normalizeTheme(row?.theme),
  });
  cache(loaded);
  return { ...loaded };
}

/**
 * The settings as stored, from the cache once a load or save has filled it (the start loads
 * them, and every save goes through here), else from the database.
 */
export async function currentSettings(): Promise<AppSettings> {
  return cacheFilled ? getCachedSettings() : loadSettings();
}

export async function saveSettings(settings: AppSettings): Promise<AppSettings> {
  const db = await getDatabase();
  const normalized = normalizeSettings(settings);
  await db.execute(
    `UPDATE app_settings SET daily_goal = ?, request_retention = ?, language = ?, theme = ?
     WHERE id = ?`,
    [normalized.dailyGoal, normalized.requestRetention, normalized.language, normalized.theme, 1],
  );
  cache(normalized);
  fireWindowEvent(SETTINGS_CHANGED, { ...normalized });
  return { ...normalized };
}

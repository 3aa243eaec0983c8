import { describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { SETTINGS_CHANGED } from '@/data/windowEvents';
import {
  DEFAULT_SETTINGS,
  getCachedSettings,
  loadSettings,
  normalizeSettings,
  saveSettings,
  type AppSettings,
} from './settings';

const base: AppSettings = { dailyGoal: 50, requestRetention: 0.9, language: 'de', theme: 'dark' };

describe('settings', () => {
  it('answers the defaults before anything was loaded', () => {
    // Guards: a cache that starts empty, or hands out the cached record itself.
    const cached = getCachedSettings();
    expect(cached).toEqual({ dailyGoal: 50, requestRetention: 0.9, language: 'de', theme: 'dark' });
    cached.dailyGoal = 3;
    expect(getCachedSettings().dailyGoal).toBe(50);
  });

  it.each([
    { field: 'dailyGoal', value: 0.4, expected: 1, fault: 'rounding before the clamp' },
    { field: 'dailyGoal', value: 500.6, expected: 500, fault: 'no upper clamp' },
    { field: 'dailyGoal', value: 12.5, expected: 13, fault: 'truncating instead of rounding' },
    { field: 'dailyGoal', value: Number.NaN, expected: 50, fault: 'NaN passing the clamps' },
    { field: 'dailyGoal', value: Infinity, expected: 50, fault: 'infinity taken as 500' },
    { field: 'requestRetention', value: 0.995, expected: 0.99, fault: 'no upper clamp' },
    { field: 'requestRetention', value: 0.85, expected: 0.85, fault: 'rounding the retention' },
    { field: 'requestRetention', value: 0.5, expected: 0.7, fault: 'no lower clamp' },
    {
      field: 'requestRetention',
      value: Number.NaN,
      expected: 0.9,
      fault: 'NaN passing the clamps',
    },
    { field: 'language', value: 'it', expected: 'de', fault: 'an unknown language kept' },
    { field: 'language', value: 'fr', expected: 'fr', fault: 'a registry language dropped' },
    { field: 'theme', value: 'blue', expected: 'dark', fault: 'an unknown theme kept' },
  ])('normalises $field $value to $expected ($fault)', ({ field, value, expected }) => {
    const normalized = normalizeSettings({ ...base, [field]: value } as AppSettings);
    expect(normalized).toEqual({ ...base, [field]: expected });
  });

  it('saves the normalised record, caches it and announces it', async () => {
    const heard = vi.fn<(detail: AppSettings) => void>();
    const listener = (event: Event) => heard((event as CustomEvent<AppSettings>).detail);
    window.addEventListener(SETTINGS_CHANGED, listener);
    const saved = await saveSettings({
      dailyGoal: 800,
      requestRetention: 0.5,
      language: 'en',
      theme: 'light',
    });
    window.removeEventListener(SETTINGS_CHANGED, listener);

    const expected = { dailyGoal: 500, requestRetention: 0.7, language: 'en', theme: 'light' };
    // Guards: the raw record written or announced instead of the normalised one.
    expect(saved).toEqual(expected);
    expect(heard).toHaveBeenCalledTimes(1);
    expect(heard.mock.calls[0][0]).toEqual(expected);
    expect(getCachedSettings()).toEqual(expected);
    const db = await getDatabase();
    expect(
      await db.select('SELECT daily_goal, request_retention, language, theme FROM app_settings'),
    ).toEqual([{ daily_goal: 500, request_retention: 0.7, language: 'en', theme: 'light' }]);
    // Guards: the answered copy sharing the cache.
    saved.dailyGoal = 1;
    expect(getCachedSettings().dailyGoal).toBe(500);
  });

  it('saves NaN as the default, so that later saves still succeed', async () => {
    // Guards: NaN reaching the NOT NULL column (JSON carries it as null) and every later save failing.
    const saved = await saveSettings({
      ...base,
      dailyGoal: Number.NaN,
      requestRetention: Number.NaN,
    });
    expect(saved).toMatchObject({ dailyGoal: 50, requestRetention: 0.9 });
    expect(await saveSettings({ ...base, dailyGoal: 20 })).toMatchObject({ dailyGoal: 20 });
  });

  it('loads stored values through the same rules', async () => {
    const db = await getDatabase();
    await db.execute(
      'UPDATE app_settings SET daily_goal = ?, request_retention = ?, language = ?, theme = ? WHERE id = 1',
      ['many', 0.995, 'fr', 'blue'],
    );
    // Guards: a text that is no number shown as NaN; a kept "fr" turned into German in the row.
    expect(await loadSettings()).toEqual({
      dailyGoal: 50,
      requestRetention: 0.99,
      language: 'fr',
      theme: 'dark',
    });
    expect(getCachedSettings().language).toBe('fr');

    // Guards: a missing row taken for a failure instead of the defaults.
    await db.execute('DELETE FROM app_settings');
    expect(await loadSettings()).toEqual(DEFAULT_SETTINGS);
  });

  it('keeps cache and event untouched when the update fails', async () => {
    const db = await getDatabase();
    await db.execute(
      "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON app_settings BEGIN SELECT RAISE(ABORT, 'refused'); END",
    );
    await db.execute('INSERT INTO app_settings (id) VALUES (1)');
    const before = getCachedSettings();
    const heard = vi.fn();
    window.addEventListener(SETTINGS_CHANGED, heard);
    await expect(saveSettings({ ...base, dailyGoal: 99 })).rejects.toContain('refused');
    window.removeEventListener(SETTINGS_CHANGED, heard);
    // Guards: a cache or an event that runs ahead of the write.
    expect(heard).not.toHaveBeenCalled();
    expect(getCachedSettings()).toEqual(before);
    await db.execute('DROP TRIGGER temp.refuse');
  });
});

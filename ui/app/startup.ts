// What the application root reads and writes around the start: the onboarding flag of the
// settings row, and the theme and language of the document element.
import { getDatabase } from '@/data/database';
import { fireWindowEvent, ROOT_MOUNTED } from '@/data/windowEvents';
import type { AppSettings } from '@/settings/settings';

/** True exactly when the settings row's flag is 1; a missing row or value counts as 0. */
export async function isOnboardingCompleted(): Promise<boolean> {
  const db = await getDatabase();
  const rows = await db.select<Array<{ onboarding_completed: unknown }>>(
    'SELECT onboarding_completed FROM app_settings WHERE id = ?',
    [1],
  );
  return Number(rows[0]?.onboarding_completed ?? 0) === 1;
}

export async function markOnboardingCompleted(): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE app_settings SET onboarding_completed = 1 WHERE id = ?', [1]);
}

/**
 * Theme and language onto the html element: the class "dark" and the color scheme, and `lang`
 * as stored ("fr" stays "fr"; the texts show German for it).
 */
export function applyDocumentSettings(settings: Pick<AppSettings, 'theme' | 'language'>): void {
  const root = document.documentElement;
  root.classList.toggle('dark', settings.theme === 'dark');
  root.style.setProperty('color-scheme', settings.theme);
  root.lang = settings.language;
}

/** Tells the native shell (and its tests) that the root has mounted. */
export function announceMounted(): void {
  document.documentElement.setAttribute('data-korvan-mounted', 'true');
  fireWindowEvent(ROOT_MOUNTED);
}

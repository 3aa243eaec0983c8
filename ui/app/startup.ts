// What the application root reads and writes around the start: the check of the collection's
// file, the start state (the settings and the onboarding flag of their row), and the theme and
// language of the document element.
import { checkCollection, type CollectionDamage } from '@/data/collectionCheck';
import { getDatabase, readBehindOpen } from '@/data/database';
import { holdUntilFirstScreen } from '@/data/firstScreen';
import { fireWindowEvent, ROOT_MOUNTED } from '@/data/windowEvents';
import { dropOverviewAhead, loadOverviewAhead } from '@/overview/startOverview';
import { loadSettings, type AppSettings } from '@/settings/settings';

/** What the start reads before it shows anything: the settings and the onboarding flag. */
export interface StartState {
  settings: AppSettings;
  onboardingCompleted: boolean;
}

let askedAhead: Promise<StartState> | null = null;
let checkedAhead: Promise<CollectionDamage | null> | null = null;

async function readStartState(settings: Promise<AppSettings>): Promise<StartState> {
  const [loaded, onboardingCompleted] = await Promise.all([settings, isOnboardingCompleted()]);
  return { settings: loaded, onboardingCompleted };
}

/** A start the page has seen before: index.html marks it, and shows the splash. */
export function isReturningStart(): boolean {
  return document.documentElement.getAttribute('data-korvan-returning') === 'true';
}

/**
 * Asks for the first screen's data before the page renders anything: the check of the
 * collection's file, the connection, the start state and, side by side with it, the dashboard's
 * figures, which a returning start shows first (a first start, which shows the onboarding, sends
 * none: their answers would only hold up the page). What the window shows beside the first
 * screen waits until it has painted.
 */
export function askForFirstScreen(): void {
  holdUntilFirstScreen();
  const checked = checkCollection();
  // Untaken (the root never mounted), a failure is nobody's to report.
  checked.catch(() => undefined);
  checkedAhead = checked;
  const settings = loadSettings();
  const state = readStartState(settings);
  askedAhead = state;
  if (isReturningStart()) loadOverviewAhead(settings);
  state.then(
    ({ onboardingCompleted }) => {
      if (!onboardingCompleted) dropOverviewAhead();
    },
    () => dropOverviewAhead(),
  );
}

/** What is wrong with the collection's file: the check asked for ahead (once), else made now. */
export function readCollectionCheck(): Promise<CollectionDamage | null> {
  const checked = checkedAhead ?? checkCollection();
  checkedAhead = null;
  return checked;
}

/** The start state: the one asked for ahead (once), else read now. */
export function readStart(): Promise<StartState> {
  const state = askedAhead ?? readStartState(loadSettings());
  askedAhead = null;
  return state;
}

/** True exactly when the settings row's flag is 1; a missing row or value counts as 0. */
export async function isOnboardingCompleted(): Promise<boolean> {
  const rows = await readBehindOpen((db) =>
    db.select<Array<{ onboarding_completed: unknown }>>(
      'SELECT onboarding_completed FROM app_settings WHERE id = ?',
      [1],
    ),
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

import { act, configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { OPEN_IMPORT_EXPORT, ROOT_MOUNTED, SETTINGS_CHANGED } from '@/data/windowEvents';
import { App } from './App';

// The whole workspace mounts at once, with every screen's first loads: on a busy machine that
// takes longer than the default second for a look and five for a test.
configure({ asyncUtilTimeout: 10_000 });
vi.setConfig({ testTimeout: 30_000 });

interface StoredRow {
  language: string;
  theme: string;
  onboarding_completed: number;
}

async function storedRow(): Promise<StoredRow> {
  const db = await getDatabase();
  const rows = await db.select<StoredRow[]>(
    'SELECT language, theme, onboarding_completed FROM app_settings WHERE id = 1',
  );
  return rows[0];
}

async function store(row: StoredRow): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'UPDATE app_settings SET language = ?, theme = ?, onboarding_completed = ? WHERE id = 1',
    [row.language, row.theme, row.onboarding_completed],
  );
}

function preferLanguages(...tags: string[]): void {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(tags);
}

/** Records every settings-changed event (each one is a save). */
function countSaves(): { count: () => number } {
  const heard = vi.fn();
  window.addEventListener(SETTINGS_CHANGED, heard);
  afterEach(() => window.removeEventListener(SETTINGS_CHANGED, heard));
  return { count: () => heard.mock.calls.length };
}

const html = document.documentElement;

beforeEach(async () => {
  await store({ language: 'de', theme: 'dark', onboarding_completed: 0 });
});

afterEach(() => {
  vi.restoreAllMocks();
  html.className = '';
  html.lang = '';
  html.removeAttribute('style');
  html.removeAttribute('data-korvan-mounted');
});

describe('App on a first start', () => {
  it.each([
    { tags: ['fr-FR', 'en-US'], heading: 'Welcome to KORVAN Dedod', pressed: 'English' },
    { tags: ['es-ES'], heading: 'Willkommen bei KORVAN Dedod', pressed: 'Deutsch' },
  ])(
    'proposes $pressed for $tags (guards: the stored default shown before onboarding)',
    async ({ tags, heading, pressed }) => {
      preferLanguages(...tags);
      render(<App />);
      expect(await screen.findByRole('heading', { name: heading })).toBeTruthy();
      const button = screen.getByRole('button', { name: new RegExp(pressed) });
      expect(button.getAttribute('aria-pressed')).toBe('true');
    },
  );

  it('shows the spinner at once and tells the shell it has mounted, once', async () => {
    const mounted = vi.fn();
    window.addEventListener(ROOT_MOUNTED, mounted);
    const { container } = render(<App />);
    window.removeEventListener(ROOT_MOUNTED, mounted);
    // Guards: an empty first render (the splash would wait for data), a lost mount signal.
    expect(within(container).getByRole('status')).toBeTruthy();
    expect(html.getAttribute('data-korvan-mounted')).toBe('true');
    expect(mounted).toHaveBeenCalledTimes(1);
    await screen.findByRole('heading', { name: /KORVAN Dedod/ });
  });

  it('shows the onboarding in a window that paints no frame (started hidden)', async () => {
    // Guards: the parts behind the first frame waiting for an animation frame that a hidden
    // window never gets, leaving the spinner up for good.
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation(() => 0);
    preferLanguages('en-US');
    render(<App />);
    expect(await screen.findByRole('heading', { name: 'Welcome to KORVAN Dedod' })).toBeTruthy();
  });

  it('stores nothing until continue, then writes the language and the flag and shows the workspace', async () => {
    preferLanguages('es-ES');
    render(<App />);
    fireEvent.click(await screen.findByRole('button', { name: /English/ }));
    // Guards: the choice not re-rendering the UI, or being stored before continue.
    expect(screen.getByRole('heading', { name: 'Welcome to KORVAN Dedod' })).toBeTruthy();
    expect(html.lang).toBe('en');
    expect(await storedRow()).toEqual({ language: 'de', theme: 'dark', onboarding_completed: 0 });

    fireEvent.click(screen.getByRole('button', { name: 'Start KORVAN Dedod' }));
    expect(await screen.findByRole('heading', { name: 'Today' })).toBeTruthy();
    expect(screen.getByRole('navigation')).toBeTruthy();
    expect(await storedRow()).toEqual({ language: 'en', theme: 'dark', onboarding_completed: 1 });
    expect(html.lang).toBe('en');
  });

  it('shows the save error and stays on the onboarding when continue fails', async () => {
    preferLanguages('en');
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<App />);
    await screen.findByRole('heading', { name: 'Welcome to KORVAN Dedod' });
    const db = await getDatabase();
    await db.execute(
      "CREATE TEMP TRIGGER refuse_flag BEFORE UPDATE OF onboarding_completed ON app_settings BEGIN SELECT RAISE(ABORT, 'no'); END",
    );
    try {
      fireEvent.click(screen.getByRole('button', { name: 'Start KORVAN Dedod' }));
      // Guards: a failure swallowed (workspace shown without the flag) or shown without text.
      expect((await screen.findByRole('alert')).textContent).toBe(
        'The initial setup could not be saved.',
      );
      expect(screen.queryByRole('navigation')).toBeNull();
      expect(console.error).toHaveBeenCalledWith(
        'Failed to complete onboarding.',
        expect.anything(),
      );
    } finally {
      await db.execute('DROP TRIGGER refuse_flag');
    }
  });

  it('opens the import dialog over the onboarding, in German, without its export part', async () => {
    preferLanguages('de');
    render(<App />);
    fireEvent.click(await screen.findByRole('button', { name: 'Daten importieren' }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByRole('heading', { name: 'Lerninhalte importieren' })).toBeTruthy();
    expect(within(dialog).queryByText('Umfang')).toBeNull();
    fireEvent.click(within(dialog).getAllByRole('button', { name: 'Schließen' })[0]);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('heading', { name: 'Willkommen bei KORVAN Dedod' })).toBeTruthy();
  });

  it('asks for the import dialog without its export part and stays on the onboarding', async () => {
    preferLanguages('de');
    const heard = vi.fn();
    const listener = (event: Event) => heard((event as CustomEvent).detail);
    window.addEventListener(OPEN_IMPORT_EXPORT, listener);
    render(<App />);
    fireEvent.click(await screen.findByRole('button', { name: 'Daten importieren' }));
    window.removeEventListener(OPEN_IMPORT_EXPORT, listener);
    // Guards: the full dialog opened, or importing completing the onboarding.
    expect(heard.mock.calls).toEqual([[{ mode: 'import-only' }]]);
    expect(await storedRow()).toMatchObject({ onboarding_completed: 0 });
    // Behind the open dialog, which hides it from the accessibility tree meanwhile.
    expect(
      screen.getByRole('heading', { name: 'Willkommen bei KORVAN Dedod', hidden: true }),
    ).toBeTruthy();
  });
});

describe('App for a returning user', () => {
  it('goes straight to the workspace with the stored language, German texts for "fr"', async () => {
    preferLanguages('en-US');
    await store({ language: 'fr', theme: 'light', onboarding_completed: 1 });
    const { container } = render(<App />);
    // Guards: the browser's language used although the onboarding is done, "fr" shown as keys.
    expect(await screen.findByRole('heading', { name: 'Heute' })).toBeTruthy();
    expect(html.lang).toBe('fr');
    expect(html.classList.contains('dark')).toBe(false);
    expect((container.firstElementChild as HTMLElement).classList.contains('dark')).toBe(false);
    expect(html.style.getPropertyValue('color-scheme')).toBe('light');
    // The select does not offer "fr" and shows its first option.
    expect((screen.getByLabelText('Sprache') as HTMLSelectElement).selectedIndex).toBe(0);
  });

  it('switches sections from the navigation and the quick access', async () => {
    await store({ language: 'en', theme: 'dark', onboarding_completed: 1 });
    render(<App />);
    await screen.findByRole('heading', { name: 'Today' });
    const nav = screen.getByRole('navigation');
    fireEvent.click(within(nav).getByRole('button', { name: 'Statistics' }));
    // Guards: navigation that does not reach the root, or a stale active marker.
    expect(
      await screen.findByRole('heading', { name: 'Everything is on track' }, { timeout: 10_000 }),
    ).toBeTruthy();
    expect(
      within(nav).getByRole('button', { name: 'Statistics' }).getAttribute('aria-current'),
    ).toBe('page');
    fireEvent.click(screen.getByRole('button', { name: /Add learning content/ }));
    // Each screen but the overview loads its chunk when first opened (which the test runner
    // compiles first, slowly on a busy machine).
    expect(
      await screen.findByRole('heading', { name: 'Decks', level: 2 }, { timeout: 10_000 }),
    ).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /Continue studying/ }));
    expect(
      await screen.findByRole('heading', { name: 'Study', level: 2 }, { timeout: 10_000 }),
    ).toBeTruthy();
    // Guards: the settings section showing only its title instead of its screen.
    fireEvent.click(within(nav).getByRole('button', { name: 'Settings' }));
    expect(await screen.findByRole('region', { name: 'Data' }, { timeout: 10_000 })).toBeTruthy();
  });
});

describe('sidebar preferences', () => {
  const saves = countSaves();

  it('switches the theme and the language of the whole UI at once, and stores them', async () => {
    await store({ language: 'de', theme: 'dark', onboarding_completed: 1 });
    const { container } = render(<App />);
    await screen.findByRole('heading', { name: 'Heute' });
    expect(html.classList.contains('dark')).toBe(true);

    fireEvent.click(screen.getByRole('button', { name: 'Hell' }));
    // Guards: the theme saved but not applied to the document and the container.
    await waitFor(() => expect(html.classList.contains('dark')).toBe(false));
    expect((container.firstElementChild as HTMLElement).classList.contains('dark')).toBe(false);
    expect(screen.getByRole('button', { name: 'Hell' }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.change(screen.getByLabelText('Sprache'), { target: { value: 'en' } });
    // Guards: texts that keep the old language until a reload.
    expect(await screen.findByRole('heading', { name: 'Today' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Light' })).toBeTruthy();
    expect(html.lang).toBe('en');
    expect(await storedRow()).toEqual({ language: 'en', theme: 'light', onboarding_completed: 1 });
    // The title and the tagline stay English in both languages.
    expect(screen.getByText('Smart learning, made simple.')).toBeTruthy();
  });

  it.each([
    {
      what: 'the language shown',
      choose: () => fireEvent.change(screen.getByLabelText('Sprache'), { target: { value: 'de' } }),
    },
    {
      what: 'the theme shown',
      choose: () => fireEvent.click(screen.getByRole('button', { name: 'Dunkel' })),
    },
  ])('writes nothing when $what is chosen again', async ({ choose }) => {
    await store({ language: 'de', theme: 'dark', onboarding_completed: 1 });
    render(<App />);
    await screen.findByRole('heading', { name: 'Heute' });
    const before = saves.count();
    const db = await getDatabase();
    // Any write to the row would fail loudly here.
    await db.execute(
      "CREATE TEMP TRIGGER refuse_settings BEFORE UPDATE ON app_settings BEGIN SELECT RAISE(ABORT, 'no'); END",
    );
    const failed = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      await act(async () => choose());
      // A round trip on the same connection: a save sent by the choice has come back by then.
      await act(() => db.select('SELECT 1'));
      // Guards: a save (and a settings-changed round) for a choice that changes nothing.
      expect(saves.count()).toBe(before);
      expect(failed).not.toHaveBeenCalled();
    } finally {
      await db.execute('DROP TRIGGER refuse_settings');
    }
  });

  it('keeps a setting saved elsewhere meanwhile, and follows changes made elsewhere', async () => {
    await store({ language: 'de', theme: 'dark', onboarding_completed: 1 });
    render(<App />);
    await screen.findByRole('heading', { name: 'Heute' });
    const { saveSettings, getCachedSettings } = await import('@/settings/settings');
    await act(() => saveSettings({ ...getCachedSettings(), dailyGoal: 77, theme: 'light' }));
    // Guards: the sidebar not listening (stale pressed button), or saving its own stale record.
    expect(screen.getByRole('button', { name: 'Hell' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.change(screen.getByLabelText('Sprache'), { target: { value: 'en' } });
    await screen.findByRole('heading', { name: 'Today' });
    const db = await getDatabase();
    expect(await db.select('SELECT daily_goal, theme, language FROM app_settings')).toEqual([
      { daily_goal: 77, theme: 'light', language: 'en' },
    ]);
    await db.execute('UPDATE app_settings SET daily_goal = 50');
  });
});

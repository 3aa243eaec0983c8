import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, releaseDatabase } from '@/data/database';
import { setCustomDataRoot } from '@/data/storageLayout';
import { OPEN_IMPORT_EXPORT, SETTINGS_CHANGED, STORAGE_CHANGED } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { confirm, open } from '@/platform/dialog';
import { makeRoot } from '@/test/databaseFiles';
import { testFolders } from '@/test/testing';
import { reloadWindow } from './reloadWindow';
import { SettingsPage } from './SettingsPage';
import { getCachedSettings, loadSettings, saveSettings } from './settings';

// The window's native parts: dialogs and the page reload. Everything else runs for real.
vi.mock('@/platform/dialog', () => ({ open: vi.fn(), confirm: vi.fn() }));
vi.mock('./reloadWindow', () => ({ reloadWindow: vi.fn() }));

interface Row {
  daily_goal: unknown;
  request_retention: unknown;
  language: string;
  theme: string;
}

async function storedRow(): Promise<Row> {
  const db = await getDatabase();
  const rows = await db.select<Row[]>(
    'SELECT daily_goal, request_retention, language, theme FROM app_settings WHERE id = 1',
  );
  return rows[0];
}

async function store(row: Partial<Row>): Promise<void> {
  const current = { daily_goal: 50, request_retention: 0.9, language: 'de', theme: 'dark', ...row };
  const db = await getDatabase();
  await db.execute(
    'UPDATE app_settings SET daily_goal = ?, request_retention = ?, language = ?, theme = ? WHERE id = 1',
    [current.daily_goal, current.request_retention, current.language, current.theme],
  );
  await loadSettings();
}

let saves = 0;
const countSave = () => {
  saves += 1;
};

async function renderPage(): Promise<void> {
  render(
    <I18nProvider language="de">
      <SettingsPage />
    </I18nProvider>,
  );
  await screen.findByLabelText('Tagesziel');
}

/** Lets pending answers of the test host arrive. */
const settle = () => act(() => new Promise((done) => setTimeout(done, 150)));

beforeEach(async () => {
  await store({});
  saves = 0;
  window.addEventListener(SETTINGS_CHANGED, countSave);
});

afterEach(async () => {
  window.removeEventListener(SETTINGS_CHANGED, countSave);
  vi.clearAllMocks();
  await setCustomDataRoot(null);
  await releaseDatabase();
});

describe('daily goal', () => {
  it.each([
    { typed: '60', saved: 60, fault: 'the text handed on and replaced by the default' },
    { typed: '0', saved: 1, fault: 'no lower clamp' },
    { typed: '800', saved: 500, fault: 'no upper clamp' },
    { typed: '12.7', saved: 12, fault: 'rounding instead of the leading integer' },
  ])('saves $saved for "$typed" (guards: $fault)', async ({ typed, saved }) => {
    await renderPage();
    const input = screen.getByLabelText('Tagesziel');
    fireEvent.change(input, { target: { value: typed } });
    fireEvent.blur(input);
    await waitFor(async () => expect((await storedRow()).daily_goal).toBe(saved));
    expect((input as HTMLInputElement).value).toBe(String(saved));
    expect(saves).toBe(1);
  });

  it.each([
    { typed: '', what: 'nothing' },
    { typed: '50', what: 'the current goal' },
  ])('saves nothing for $what and shows the goal again', async ({ typed }) => {
    await renderPage();
    const input = screen.getByLabelText('Tagesziel') as HTMLInputElement;
    fireEvent.change(input, { target: { value: typed } });
    fireEvent.blur(input);
    await settle();
    expect(input.value).toBe('50');
    expect(saves).toBe(0);
  });

  it('commits on Enter', async () => {
    await renderPage();
    const input = screen.getByLabelText('Tagesziel') as HTMLInputElement;
    input.focus();
    fireEvent.change(input, { target: { value: '75' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    await waitFor(async () => expect((await storedRow()).daily_goal).toBe(75));
  });

  it.each([
    { goal: 3, button: '-5', saved: 1 },
    { goal: 498, button: '+5', saved: 500 },
    { goal: 50, button: '+5', saved: 55 },
  ])('steps $goal by $button to $saved', async ({ goal, button, saved }) => {
    await store({ daily_goal: goal });
    await renderPage();
    fireEvent.click(screen.getByRole('button', { name: button }));
    await waitFor(async () => expect((await storedRow()).daily_goal).toBe(saved));
  });
});

describe('target retention', () => {
  it('saves the slider value when it is let go, and nothing at its start value', async () => {
    await renderPage();
    const slider = screen.getByLabelText('Ziel-Erinnerungsrate');
    fireEvent.change(slider, { target: { value: '90' } });
    fireEvent.pointerUp(slider);
    await settle();
    expect(saves).toBe(0);

    fireEvent.change(slider, { target: { value: '95' } });
    expect(screen.getByText('95 %')).toBeTruthy();
    fireEvent.keyUp(slider);
    await waitFor(async () => expect((await storedRow()).request_retention).toBe(0.95));
  });
});

describe('appearance', () => {
  it('saves the language chosen and a theme click, also on the active theme', async () => {
    await renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'Dunkel' }));
    await waitFor(() => expect(saves).toBe(1));
    fireEvent.change(screen.getByLabelText('Sprache'), { target: { value: 'en' } });
    await waitFor(async () => expect((await storedRow()).language).toBe('en'));
  });

  it('keeps a theme switched elsewhere when it saves its own change', async () => {
    await renderPage();
    // The sidebar switches the theme while the screen is open.
    await act(() => saveSettings({ ...getCachedSettings(), theme: 'light' }));
    expect(screen.getByRole('button', { name: 'Hell' }).getAttribute('aria-pressed')).toBe('true');
    const input = screen.getByLabelText('Tagesziel');
    fireEvent.change(input, { target: { value: '70' } });
    fireEvent.blur(input);
    // Guards: the screen writing back the record it loaded, with the old theme in it.
    await waitFor(async () =>
      expect(await storedRow()).toMatchObject({ daily_goal: 70, theme: 'light' }),
    );
  });
});

describe('data section', () => {
  const section = () => screen.getByRole('region', { name: 'Daten' });

  it('shows the default location with its three paths, copies and reveals them', async () => {
    const writeText = vi.fn<(text: string) => Promise<void>>().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await renderPage();
    const data = section();
    await within(data).findByText('Standard-Speicherort');
    const { config, localData } = testFolders();
    const database = join(config, 'korvan-learn.db');
    for (const path of [database, join(localData, 'media'), join(localData, 'deck-covers')]) {
      expect(within(data).getByText(path)).toBeTruthy();
    }
    expect(within(data).queryByRole('button', { name: 'Standard wiederherstellen' })).toBeNull();

    const row = within(data).getByRole('group', { name: 'Datenbank' });
    fireEvent.click(within(row).getByRole('button', { name: 'Pfad kopieren' }));
    await waitFor(() => expect(row.querySelector('[data-copied]')).not.toBeNull());
    expect(writeText).toHaveBeenCalledWith(database);

    // The windowless host has no file manager to hand the path to: the reveal fails.
    fireEvent.click(within(row).getByRole('button', { name: 'Im Dateimanager zeigen' }));
    expect(
      await within(data).findByText('Der Speicherort konnte nicht im Explorer angezeigt werden.'),
    ).toBeTruthy();
  });

  it('moves to the chosen folder, announces it and reloads the window', async () => {
    const chosen = makeRoot('page-move');
    vi.mocked(open).mockResolvedValue(chosen);
    vi.mocked(confirm).mockResolvedValue(true);
    const changed = vi.fn();
    window.addEventListener(STORAGE_CHANGED, changed);
    await renderPage();
    const data = section();
    fireEvent.click(await within(data).findByRole('button', { name: 'Speicherort ändern' }));
    await waitFor(() => expect(reloadWindow).toHaveBeenCalledTimes(1));
    window.removeEventListener(STORAGE_CHANGED, changed);
    expect(changed).toHaveBeenCalledTimes(1);
    expect(within(data).getByText('Eigener Ordner')).toBeTruthy();
    expect(within(data).getByText(join(chosen, 'KORVAN Dedod'))).toBeTruthy();
  });

  it('shows the backend text when the chosen folder already has a KORVAN Dedod folder', async () => {
    const chosen = makeRoot('page-taken');
    mkdirSync(join(chosen, 'KORVAN Dedod'));
    vi.mocked(open).mockResolvedValue(chosen);
    vi.mocked(confirm).mockResolvedValue(true);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await renderPage();
    const data = section();
    fireEvent.click(await within(data).findByRole('button', { name: 'Speicherort ändern' }));
    expect(
      await within(data).findByText(
        `Der Zielordner existiert bereits: ${join(chosen, 'KORVAN Dedod')}`,
      ),
    ).toBeTruthy();
    expect(reloadWindow).not.toHaveBeenCalled();
    expect(within(data).getByRole('button', { name: 'Speicherort ändern' })).toHaveProperty(
      'disabled',
      false,
    );
  });
});

it('opens the import and export dialog from both transfer buttons', async () => {
  const modes: string[] = [];
  const heard = (event: Event) => modes.push((event as CustomEvent<{ mode: string }>).detail.mode);
  window.addEventListener(OPEN_IMPORT_EXPORT, heard);
  await renderPage();
  fireEvent.click(screen.getByRole('button', { name: 'Import starten' }));
  fireEvent.click(screen.getByRole('button', { name: 'Export öffnen' }));
  window.removeEventListener(OPEN_IMPORT_EXPORT, heard);
  expect(modes).toEqual(['full', 'full']);
});

// A screen whose render throws, inside the real window frame: the fault stays in its region.
import { configure, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { App } from './App';

// The whole workspace mounts at once, with every screen's first loads: on a busy machine that
// takes longer than the default second for a look and five for a test.
configure({ asyncUtilTimeout: 10_000 });
vi.setConfig({ testTimeout: 30_000 });

// The statistics screen stands for any screen that meets data it cannot draw.
vi.mock('@/statistics/StatisticsPage', () => ({
  StatisticsPage: () => {
    throw new Error('statistics could not be drawn');
  },
}));

afterEach(() => {
  vi.restoreAllMocks();
  document.documentElement.lang = '';
});

describe('a screen whose render throws', () => {
  // Guards: one throwing render blanking the whole window, with no way on.
  it(
    'shows its message in the current language, keeps the frame working and leads back to the overview',
    { timeout: 60_000 },
    async () => {
      const db = await getDatabase();
      await db.execute(
        "UPDATE app_settings SET language = 'de', theme = 'dark', onboarding_completed = 1 WHERE id = 1",
      );
      const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      render(<App />);
      await screen.findByRole('heading', { name: 'Heute' });
      const nav = screen.getByRole('navigation');

      fireEvent.click(within(nav).getByRole('button', { name: 'Statistiken' }));
      // The screen's chunk loads on this first visit (compiled first, slowly on a busy machine).
      const alert = await screen.findByRole('alert', {}, { timeout: 10_000 });
      expect(alert.textContent).toContain('Dieser Bereich konnte nicht angezeigt werden.');
      expect(
        error.mock.calls.some((call) => String(call[0]).startsWith('[KORVAN Dedod] Region')),
      ).toBe(true);
      // The sidebar still answers.
      expect(within(nav).getByRole('button', { name: 'Decks' })).toBeTruthy();

      fireEvent.click(within(alert).getByRole('button', { name: 'Zur Übersicht' }));
      expect(await screen.findByRole('heading', { name: 'Heute' })).toBeTruthy();
      expect(screen.queryByRole('alert')).toBeNull();
    },
  );
});

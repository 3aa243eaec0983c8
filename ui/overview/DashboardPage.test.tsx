// The dashboard against the real backend: its figures, tiles and bars, reloading on a saved
// review, a session started from a deck tile, and stored deck covers.
import { act, configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { DECK_COVER_FOLDER } from '@/data/storageLayout';
import { saveImageFile } from '@/data/imageFiles';
import { fireWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { DashboardPage } from './DashboardPage';
import { DeckCoverImage } from './DeckCoverImage';
import { activityBarHeight } from './DashboardView';

configure({ asyncUtilTimeout: 10_000 });

function renderDashboard(language = 'en') {
  const onOpenLearn = vi.fn();
  const onOpenDecks = vi.fn();
  const view = render(
    <I18nProvider language={language}>
      <DashboardPage onOpenLearn={onOpenLearn} onOpenDecks={onOpenDecks} />
    </I18nProvider>,
  );
  return { ...view, onOpenLearn, onOpenDecks };
}

const barHeights = () =>
  [...document.querySelectorAll<HTMLElement>('[data-slot=activity-bar]')].map(
    (bar) => bar.style.height,
  );

beforeEach(() => {
  URL.createObjectURL = () => 'blob:cover';
  URL.revokeObjectURL = () => undefined;
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('activity bars', () => {
  it.each([
    [0, 10, 5],
    [1, 10, 15], // 10 px raised to 15
    [10, 10, 100],
  ])('%i reviews with a maximum of %i: %i px', (reviews, max, height) => {
    expect(activityBarHeight(reviews, max)).toBe(height);
  });
});

describe('DashboardPage', () => {
  it('shows an empty collection: nothing due, 0 %, no streak, the empty decks box', async () => {
    const { onOpenDecks } = renderDashboard();
    await screen.findByRole('heading', { name: 'Today' });
    const tiles = document.querySelectorAll('[data-slot=figure-tile]');
    expect([...tiles].map((tile) => tile.textContent)).toEqual([
      'Due cards0All done for now.',
      'Studied today00% of daily goal',
      'Accuracy0 %Rated Good or Easy',
      'Streak0 daysStart your streak today.',
    ]);
    expect(barHeights()).toEqual(Array(7).fill('5px'));
    // The weekday labels stay German in English.
    const labels = [...document.querySelectorAll('[data-slot=activity-day]')].map(
      (day) => day.lastElementChild?.textContent,
    );
    for (const label of labels) expect(['Mo', 'Di', 'Mi', 'Do', 'Fr', 'Sa', 'So']).toContain(label);
    fireEvent.click(screen.getByRole('button', { name: 'Create your first deck' }));
    expect(onOpenDecks).toHaveBeenCalledTimes(1);
  });

  it('shows the four nearest decks, reloads on a saved review, and studies a tile', async () => {
    const db = await getDatabase();
    for (let index = 0; index < 7; index++) {
      await db.execute(
        "INSERT INTO decks (id, name, description, created_at) VALUES (?, ?, '', '2026-01-01T00:00:00.000Z')",
        [`d${index}`, `Deck ${index}`],
      );
      // Deck 6 is nearest, deck 0 furthest; only deck 6's card is due.
      const next = new Date(Date.now() + (index === 6 ? -1 : 7 - index) * 86_400_000);
      await db.execute(
        `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at)
         VALUES (?, ?, 'Q', 'A', '2026-01-01T00:00:00.000Z', ?)`,
        [`c${index}`, `d${index}`, next.toISOString()],
      );
    }
    await db.execute(
      "INSERT INTO decks (id, name, description, created_at) VALUES ('empty', 'Empty', '', '2000-01-01')",
    );
    const { onOpenLearn } = renderDashboard();
    await screen.findByRole('heading', { name: 'Today' });
    const tiles = document.querySelectorAll<HTMLElement>('[data-slot=deck-tile]');
    expect([...tiles].map((tile) => within(tile).getByText(/^Deck/).textContent)).toEqual([
      'Deck 6',
      'Deck 5',
      'Deck 4',
      'Deck 3',
    ]);
    expect(tiles[0].textContent).toContain('1 due');
    expect(tiles[0].textContent).toContain('Study now');
    expect(tiles[1].textContent).not.toContain('due');
    expect(tiles[1].textContent).toContain('All done');
    fireEvent.click(screen.getByRole('button', { name: /1 due cards are waiting for you/ }));
    expect(onOpenLearn).toHaveBeenCalledTimes(1);

    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json) VALUES ('r1', 'c6', 4, ?, ?, 2, 2, '{}')`,
      [new Date().toISOString(), new Date().toISOString()],
    );
    act(() => fireWindowEvent(REVIEW_SAVED));
    await waitFor(() => expect(screen.getByText('100 %')).toBeTruthy());
    expect(screen.getByText('1 day')).toBeTruthy();
    expect(screen.getByText('1 / 50 cards')).toBeTruthy();
    expect(barHeights().at(-1)).toBe('100px');

    // The reload replaced the page for a moment: the tiles are new elements.
    fireEvent.click(document.querySelectorAll<HTMLElement>('[data-slot=deck-tile]')[1]);
    // A tile starts a scheduled session of that one deck, also when the overview counts
    // nothing due in it.
    expect(await screen.findByRole('heading', { name: 'Deck 5' })).toBeTruthy();
    expect(screen.getByText('FSRS study')).toBeTruthy();
    // A rating saved during the session shows once it ends. Guards: the overview, which does
    // not reload while the session is on top, showing its figures from before the session.
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
         state_after, log_json) VALUES ('r2', 'c5', 3, ?, ?, 2, 2, '{}')`,
      [new Date().toISOString(), new Date().toISOString()],
    );
    act(() => fireWindowEvent(REVIEW_SAVED));
    fireEvent.click(screen.getByRole('button', { name: 'Exit' }));
    expect(await screen.findByRole('heading', { name: 'Today' })).toBeTruthy();
    expect(await screen.findByText('2 / 50 cards')).toBeTruthy();
  }, 30_000);
});

describe('DeckCoverImage', () => {
  it('shows a stored cover, and keeps the placeholder for one that cannot be read', async () => {
    const stored = await saveImageFile(
      new File([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])], 'cover.png', {
        type: 'image/png',
      }),
      DECK_COVER_FOLDER,
    );
    render(<DeckCoverImage path={stored.relativePath} mimeType="image/png" alt="Biologie" />);
    expect(((await screen.findByAltText('Biologie')) as HTMLImageElement).src).toBe('blob:cover');

    const failed = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { container } = render(
      <DeckCoverImage path="deck-covers/missing.png" mimeType="image/png" alt="Fehlt" />,
    );
    await waitFor(() =>
      expect(failed).toHaveBeenCalledWith(
        '[KORVAN Dedod] Deck-Cover konnte nicht geladen werden:',
        expect.anything(),
      ),
    );
    expect(screen.queryByAltText('Fehlt')).toBeNull();
    expect(container.querySelector('[data-slot=deck-cover-placeholder]')).not.toBeNull();
  });
});

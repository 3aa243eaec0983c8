import { localTime } from './testZone';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { getDatabase } from '@/data/database';
import { fireWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { State } from '@/study/scheduling';
import { toLocalDateKey } from '@/data/reviewDays';
import { loadCalendarMonth, loadUpcomingCards, loadWeeklyProgress } from './panelQueries';
import { RightPanel } from './RightPanel';
import { StatisticsPage } from './StatisticsPage';
import { loadStatisticsInsights, loadStatisticsOverview } from './statisticsQueries';

const MINUTE_MS = 60_000;
const DAY_MS = 86_400_000;
const start = new Date();
const key = (daysAgo: number) =>
  toLocalDateKey(new Date(start.getFullYear(), start.getMonth(), start.getDate() - daysAgo));
const fromNow = (ms: number) => new Date(start.getTime() + ms).toISOString();

function state(fields: {
  state: State;
  stability: number;
  difficulty: number;
  lapses: number;
  lastReview: string | null;
}) {
  return JSON.stringify({
    due: start.toISOString(),
    stability: fields.stability,
    difficulty: fields.difficulty,
    elapsed_days: 0,
    scheduled_days: 0,
    learning_steps: 0,
    reps: 4,
    lapses: fields.lapses,
    state: fields.state,
    last_review: fields.lastReview,
  });
}

// Alpha: a never-scheduled card, an overdue card last rated Again, one due within the hour.
// Beta: a reviewed state without its last review (as a restored backup can hold), a state that
// is not JSON, and a card due in ten days. Empty: no cards.
const a3Due = fromNow(59.5 * MINUTE_MS);
const CARDS: Array<[string, string, string | null, string | null]> = [
  ['a1', 'd-alpha', null, null],
  [
    'a2',
    'd-alpha',
    state({
      state: State.Review,
      stability: 3,
      difficulty: 6.25,
      lapses: 1,
      lastReview: fromNow(-3 * DAY_MS - 3_600_000),
    }),
    fromNow(-30 * MINUTE_MS),
  ],
  [
    'a3',
    'd-alpha',
    state({
      state: State.Review,
      stability: 100,
      difficulty: 3,
      lapses: 0,
      lastReview: fromNow(-DAY_MS),
    }),
    a3Due,
  ],
  [
    'b1',
    'd-beta',
    state({ state: State.Review, stability: 5, difficulty: 5, lapses: 3, lastReview: null }),
    localTime(-2, 12),
  ],
  ['b2', 'd-beta', '{"state": 2, "stab', localTime(-3, 12)],
  [
    'b3',
    'd-beta',
    state({
      state: State.Review,
      stability: 100,
      difficulty: 2,
      lapses: 0,
      lastReview: fromNow(0),
    }),
    fromNow(10 * DAY_MS),
  ],
];

// Local days 10, 9, 8, 7, 2 and 1 before today; several fall on another UTC day.
const REVIEWS: Array<[string, number, string]> = [
  ['a2', 3, localTime(2, 0, 30)],
  ['a2', 1, localTime(2, 23, 30)],
  ['a3', 4, localTime(1, 0, 15)],
  ['b3', 2, localTime(7)],
  ['b3', 3, localTime(8)],
  ['b3', 3, localTime(9)],
  ['b1', 1, localTime(10, 1)],
];

async function writeFixture(): Promise<void> {
  const db = await getDatabase();
  for (const [id, name] of [
    ['d-alpha', 'Alpha'],
    ['d-beta', 'Beta'],
    ['d-empty', 'Empty'],
  ]) {
    await db.execute('INSERT INTO decks (id, name, description, created_at) VALUES (?, ?, ?, ?)', [
      id,
      name,
      '',
      '2026-01-01T00:00:00.000Z',
    ]);
  }
  for (const [index, [id, deck, fsrs, next]] of CARDS.entries()) {
    await db.execute(
      `INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, next_review_at)
       VALUES (?, ?, ?, ?, ?, ?, ?)`,
      [id, deck, `Front ${id}`, 'Back', `2026-01-0${index + 1}T00:00:00.000Z`, fsrs, next],
    );
  }
  for (const [index, [card, rating, at]] of REVIEWS.entries()) {
    await db.execute(
      `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
                            state_after, log_json)
       VALUES (?, ?, ?, ?, ?, 2, 2, '{}')`,
      [`r${index}`, card, rating, at, at],
    );
  }
}

beforeAll(async () => {
  document.documentElement.lang = 'en';
  await writeFixture();
});

/** A rating stored now, as a session would; removed again after the test. */
async function rateNow(cardId: string, rating: number): Promise<void> {
  const db = await getDatabase();
  const at = new Date().toISOString();
  await db.execute(
    `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before,
                          state_after, log_json)
     VALUES (?, ?, ?, ?, ?, 2, 2, '{}')`,
    [`extra-${crypto.randomUUID()}`, cardId, rating, at, at],
  );
}

afterEach(async () => {
  const db = await getDatabase();
  await db.execute("DELETE FROM reviews WHERE id LIKE 'extra-%'");
});

/** Which of the next seven days a3 falls on: it is due 59.5 minutes after the start. */
const a3Day = toLocalDateKey(new Date(a3Due)) === key(0) ? 0 : 1;

describe('statistics figures of a known collection', () => {
  it('counts the overview in the local days', async () => {
    const overview = await loadStatisticsOverview();
    expect(overview).toEqual({
      totalDecks: 3,
      totalCards: 6,
      totalReviews: 7,
      accuracy: 57,
      // Yesterday and the day before; days 10 to 7 before today are the longest run.
      currentStreak: 2,
      longestStreak: 4,
      ratings: { again: 2, hard: 1, good: 3, easy: 1 },
      decks: [
        { id: 'd-beta', name: 'Beta', cardCount: 3, reviewCount: 4, dueCount: 0, accuracy: 50 },
        { id: 'd-alpha', name: 'Alpha', cardCount: 3, reviewCount: 3, dueCount: 2, accuracy: 67 },
        { id: 'd-empty', name: 'Empty', cardCount: 0, reviewCount: 0, dueCount: 0, accuracy: 0 },
      ],
    });
  });

  it('leaves unreadable states untracked and still loads the insights', async () => {
    const insights = await loadStatisticsInsights('en-US', 'Today');
    // Guards: a reviewed state without last_review throwing and failing the whole load, or
    // being counted as tracked or as a problem card (it was last rated Again).
    expect(insights.reviewedCards).toBe(3);
    expect(insights.dueCards).toBe(2);
    expect(insights.problemCards).toEqual([
      {
        id: 'a2',
        deckId: 'd-alpha',
        deckName: 'Alpha',
        front: 'Front a2',
        retrievability: 90,
        difficulty: 6.3,
        lapses: 1,
        errors: 1,
        dueAt: CARDS[1][3],
      },
    ]);
    const counts = [2, 0, 1, 1, 0, 0, 0];
    counts[a3Day] += 1;
    expect(insights.forecast.map((day) => day.count)).toEqual(counts);
    expect(insights.forecast.map((day) => day.key)).toEqual([0, -1, -2, -3, -4, -5, -6].map(key));
    expect(insights.forecast[0].label).toBe('Today');
  });

  it('gives the right panel its accuracy per local day, due list and month', async () => {
    const week = await loadWeeklyProgress();
    expect(week.map((day) => day.key)).toEqual([6, 5, 4, 3, 2, 1, 0].map(key));
    expect(week.map((day) => [day.reviews, day.accuracy])).toEqual([
      [0, null],
      [0, null],
      [0, null],
      [0, null],
      [2, 50],
      [1, 100],
      [0, null],
    ]);

    const upcoming = await loadUpcomingCards(4);
    expect(upcoming.map((card) => card.id)).toEqual(['a1', 'a2', 'a3', 'b1']);
    expect(upcoming[0]).toEqual({
      id: 'a1',
      deckId: 'd-alpha',
      deckName: 'Alpha',
      front: 'Front a1',
      dueAt: null,
    });
    expect((await loadUpcomingCards()).map((card) => card.id)).toEqual([
      'a1',
      'a2',
      'a3',
      'b1',
      'b2',
    ]);

    const yesterday = new Date(start.getFullYear(), start.getMonth(), start.getDate() - 1);
    const month = await loadCalendarMonth(yesterday.getFullYear(), yesterday.getMonth());
    const perDay = new Map([
      [key(10), 1],
      [key(9), 1],
      [key(8), 1],
      [key(7), 1],
      [key(2), 2],
      [key(1), 1],
    ]);
    const prefix = key(1).slice(0, 8);
    expect(month.activity).toEqual(
      [...perDay]
        .filter(([date]) => date.startsWith(prefix))
        .sort()
        .map(([date, reviews]) => ({ date, reviews })),
    );
    expect(month).toMatchObject({ currentStreak: 2, streakDates: [key(1), key(2)] });
  });
});

function renderIn(ui: React.ReactElement) {
  return render(<I18nProvider language="en">{ui}</I18nProvider>);
}

describe('the statistics screen', () => {
  it('shows the figures and reloads after a stored rating', async () => {
    let opened = 0;
    renderIn(<StatisticsPage onOpenLearn={() => (opened += 1)} />);
    expect(await screen.findByRole('heading', { name: '1 card needs attention' })).toBeTruthy();
    const lines = [...document.querySelectorAll('[data-slot="summary-tile"]')].map(
      (tile) => tile.textContent,
    );
    expect(lines).toEqual([
      '7Reviews · 6 cards',
      '57 %Accuracy · Good & Easy',
      '2 daysStreak · Record 4',
      '6Library · 3 decks',
    ]);
    const rows = [...document.querySelectorAll('[data-slot="rating-row"]')].map(
      (row) => row.textContent,
    );
    expect(rows).toEqual(['Again229%', 'Hard114%', 'Good343%', 'Easy114%']);
    expect(document.querySelector('[data-slot="forecast-sum"]')?.textContent).toBe('5 planned');
    const problems = screen
      .getByText('Front a2')
      .closest('[data-slot="problem-row"]') as HTMLElement;
    expect(within(problems).getByText('90%')).toBeTruthy();
    expect(
      [...document.querySelectorAll('[data-slot="deck-status"]')].map((chip) => chip.textContent),
    ).toEqual(['Attention', 'Attention', 'New']);
    expect(screen.getByText('3 cards · 4 reviews')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Study now' }));
    expect(opened).toBe(1);

    await rateNow('a3', 3);
    act(() => fireWindowEvent(REVIEW_SAVED));
    // Guards: a screen that keeps its first load after a rating.
    await waitFor(() =>
      expect(document.querySelector('[data-slot="summary-tile"]')?.textContent).toBe(
        '8Reviews · 6 cards',
      ),
    );
    const tiles = document.querySelectorAll('[data-slot="tile-value"]');
    expect([...tiles].map((tile) => tile.textContent)).toEqual(['8', '63 %', '3 days', '6']);
  });
});

describe('the right panel', () => {
  it('shows the chart, the cards due next and the streak of the month', async () => {
    let opened = 0;
    renderIn(<RightPanel onOpenLearn={() => (opened += 1)} />);
    const cards = await screen.findAllByRole('button', { name: /Front/ });
    expect(cards.map((card) => card.querySelector('[data-slot="due-in"]')?.textContent)).toEqual([
      'now',
      'now',
      'in 1 hr',
      expect.stringMatching(/^in [23] days$/),
    ]);
    expect(cards.map((card) => card.querySelector('[data-slot="due-dot"]')?.className)).toEqual([
      expect.stringContaining('bg-brand'),
      expect.stringContaining('bg-danger'),
      expect.stringContaining('bg-warning'),
      expect.stringContaining('bg-info'),
    ]);
    fireEvent.click(cards[2]);
    fireEvent.click(screen.getByRole('button', { name: 'Show all' }));
    expect(opened).toBe(2);

    await waitFor(() =>
      expect(document.querySelector('[data-slot="progress-badge"]')?.textContent).toBe('100 %'),
    );
    const circles = [...document.querySelectorAll('[data-slot="progress-chart"] circle')];
    expect(circles.map((circle) => [circle.getAttribute('cx'), circle.getAttribute('cy')])).toEqual(
      [
        [String(10 + (4 * 230) / 6), '45'],
        [String(10 + (5 * 230) / 6), '10'],
      ],
    );
    expect(
      [...document.querySelectorAll('[data-slot="progress-day"]')].map(
        (day) => day.lastChild?.textContent,
      ),
    ).toEqual(['–', '–', '–', '–', '2×', '1×', '–']);

    // Guards: labels spread over a taller box than the lines (100 % plotted on the "75" line).
    const plot = document.querySelector('[data-slot="progress-chart"]') as SVGElement;
    const axis = document.querySelector('[data-slot="progress-axis"]') as HTMLElement;
    const box = (element: Element) =>
      element
        .getAttribute('class')
        ?.split(' ')
        .filter((name) => /^(h-|bottom-|top-|inset)/.test(name));
    expect(box(axis)).toEqual(box(plot));
    const viewHeight = Number(plot.getAttribute('viewBox')?.split(' ')[3]);
    const lines = [...plot.querySelectorAll('[data-slot="progress-grid-line"]')];
    const labels = [...axis.querySelectorAll<HTMLElement>('[data-slot="progress-axis-label"]')];
    expect(labels.map((label) => label.textContent)).toEqual(['100%', '75', '50', '25', '0']);
    for (const label of labels) expect(label.className).toContain('-translate-y-1/2');
    expect(labels.map((label) => parseFloat(label.style.top))).toEqual(
      lines.map((line) => (Number(line.getAttribute('y1')) / viewHeight) * 100),
    );
    const accuracyLine = (percent: number) =>
      Number(
        lines[
          labels.findIndex((label) => parseInt(label.textContent ?? '') === percent)
        ]?.getAttribute('y1'),
      );
    expect(circles.map((circle) => Number(circle.getAttribute('cy')))).toEqual([
      accuracyLine(50),
      accuracyLine(100),
    ]);

    await waitFor(() =>
      expect(document.querySelectorAll('[data-streak]').length).toBeGreaterThan(0),
    );
    const streak = [...document.querySelectorAll('[data-streak]')].map((cell) =>
      cell.getAttribute('data-date'),
    );
    expect(streak).toEqual([key(2), key(1)].filter((date) => date.startsWith(key(0).slice(0, 8))));
    // Today has no reviews: a solid circle, not a streak day.
    expect(document.querySelector(`[data-date="${key(0)}"]`)?.hasAttribute('data-streak')).toBe(
      false,
    );
  });

  it('reloads the chart on a stored rating without focus, and on focus', async () => {
    renderIn(<RightPanel onOpenLearn={() => undefined} />);
    await waitFor(() =>
      expect(document.querySelector('[data-slot="progress-badge"]')).toBeTruthy(),
    );
    const todayColumn = () =>
      document.querySelectorAll('[data-slot="progress-day"]')[6]?.lastChild?.textContent;
    expect(todayColumn()).toBe('–');
    await rateNow('a3', 1);
    act(() => fireWindowEvent(REVIEW_SAVED));
    // Guards: "no reviews yet" beside a session of several, until the window lost its focus.
    await waitFor(() => expect(todayColumn()).toBe('1×'));
    expect(document.querySelector('[data-slot="progress-badge"]')?.textContent).toBe('0 %');
    // The calendar follows the same rating: today becomes a streak day.
    await waitFor(() =>
      expect(document.querySelector(`[data-date="${key(0)}"]`)?.hasAttribute('data-streak')).toBe(
        true,
      ),
    );

    // A change the page was not told of shows at the next focus.
    await rateNow('a3', 4);
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(todayColumn()).toBe('2×'));
    expect(document.querySelector('[data-slot="progress-badge"]')?.textContent).toBe('50 %');
  });

  it('names the cards of its lists in plain text, and an image-only side "Image"', async () => {
    const db = await getDatabase();
    const setFront = (id: string, front: string) =>
      db.execute('UPDATE cards SET front = ? WHERE id = ?', [front, id]);
    // Guards: list rows that showed the stored markdown, and an empty line for an image.
    await setFront('a1', '**H₂O** ist `[…]` bei $\\frac{1}{2}$');
    await setFront('a2', '');
    try {
      renderIn(
        <>
          <RightPanel onOpenLearn={() => undefined} />
          <StatisticsPage onOpenLearn={() => undefined} />
        </>,
      );
      const rows = await screen.findAllByRole('button', { name: /H₂O|Image|Front/ });
      expect(rows.slice(0, 2).map((row) => row.textContent)).toEqual([
        'AlphaH₂O ist […] bei 1/2now',
        'AlphaImagenow',
      ]);
      const problem = await waitFor(() => {
        const row = document.querySelector('[data-slot="problem-row"]');
        expect(row).toBeTruthy();
        return row as HTMLElement;
      });
      expect(problem.textContent).toMatch(/^ImageAlpha/);
    } finally {
      await setFront('a1', 'Front a1');
      await setFront('a2', 'Front a2');
    }
  });
});

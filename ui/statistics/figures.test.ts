import './testZone';
import { describe, expect, it } from 'vitest';
import { translate, type Translate } from '@/i18n/translate';
import { delayUntil, nextFigureChange } from '@/data/liveFigures';
import { State } from '@/study/scheduling';
import {
  buildAreaPath,
  buildLinePath,
  latestAccuracyDay,
  toChartPoints,
  type ChartPoint,
} from './chartGeometry';
import { dueDotClass, formatDueIn, nextDueLabelChange } from './dueLabels';
import {
  buildForecast,
  busiestDay,
  deckStatus,
  forecastBarHeight,
  problemRetrievabilityBound,
  ratingShares,
  selectProblemCards,
  trackCard,
  type InsightCardRow,
} from './figures';
import { computeStreak, computeStreakStats, toLocalDateKey } from '@/data/reviewDays';
import { buildMonthCells, type ProgressDay } from './panelQueries';

const DAY_MS = 86_400_000;
const MINUTE_MS = 60_000;
const NOW = new Date(2026, 6, 15, 9, 30); // a Wednesday in the southern winter

const key = (daysAgo: number) => toLocalDateKey(new Date(2026, 6, 15 - daysAgo));

it('runs in a zone whose local day differs from the UTC day', () => {
  // Guards: the figures below passing only because the zone silently stayed UTC.
  expect(NOW.getTimezoneOffset()).toBe(-12 * 60);
  expect(NOW.toISOString().slice(0, 10)).toBe('2026-07-14');
  expect(toLocalDateKey(NOW)).toBe('2026-07-15');
});

describe('streaks', () => {
  it.each([
    ['no days', [], 0, 0],
    ['today and the two days before', [2, 1, 0], 3, 3],
    ['yesterday and the day before, not today', [2, 1], 2, 2],
    ['only three days ago', [3], 0, 1],
    ['a gap ends the run', [9, 8, 7, 5, 4, 0], 1, 3],
  ])('%s', (_name, daysAgo, current, longest) => {
    const ascending = [...daysAgo].sort((a, b) => b - a).map(key);
    expect(computeStreakStats(ascending, NOW)).toEqual({ current, longest });
  });

  it('counts days 1, 2, 3 and 5, 6 of a month as a longest run of 3', () => {
    const days = ['2026-05-01', '2026-05-02', '2026-05-03', '2026-05-05', '2026-05-06'];
    expect(computeStreakStats(days, NOW).longest).toBe(3);
  });

  it('counts the 25-hour day at the end of daylight saving as one day', () => {
    // New Zealand leaves daylight saving on 5 April 2026.
    const days = ['2026-04-04', '2026-04-05', '2026-04-06', '2026-04-07'];
    expect(new Date(2026, 3, 6).getTime() - new Date(2026, 3, 5).getTime()).toBe(
      DAY_MS + 3_600_000,
    );
    expect(computeStreakStats(days, NOW).longest).toBe(4);
  });

  it('gives the streak days newest first, starting yesterday when today has none', () => {
    expect(computeStreak([key(1), key(2), key(4)], NOW)).toEqual({
      count: 2,
      dates: [key(1), key(2)],
    });
    expect(computeStreak([key(0), key(1)], NOW).dates).toEqual([key(0), key(1)]);
  });
});

function week(accuracies: Array<number | null>): ProgressDay[] {
  return accuracies.map((accuracy, index) => ({
    key: key(6 - index),
    label: String(index),
    accuracy,
    reviews: accuracy === null ? 0 : 2,
  }));
}

describe('weekly chart geometry', () => {
  it('puts a day three days ago at its position in the week, not one further', () => {
    // Position 3 of 0 (six days ago) … 6 (today).
    const days = week([null, null, null, 50, null, null, null]);
    const points = toChartPoints(days);
    expect(points).toEqual([{ x: 10 + (3 * 230) / 6, y: 45 }]);
    expect(points[0].x).toBe(125);
    expect(buildLinePath(points)).toBe('M 125 45');
    expect(buildAreaPath(points, buildLinePath(points))).toBe('');
    expect(latestAccuracyDay(days)?.accuracy).toBe(50);
  });

  it('spans x 10 to 240 and y 80 (0 %) to 10 (100 %), bridging days without reviews', () => {
    const points = toChartPoints(week([0, null, null, null, null, null, 100]));
    expect(points).toEqual([
      { x: 10, y: 80 },
      { x: 240, y: 10 },
    ]);
  });

  it('draws a curve with horizontal tangents and closes the area at the bottom', () => {
    const points: ChartPoint[] = [
      { x: 10, y: 80 },
      { x: 50, y: 20 },
      { x: 100, y: 40 },
    ];
    const line = buildLinePath(points);
    expect(line).toBe('M 10 80 C 30 80, 30 20, 50 20 C 75 20, 75 40, 100 40');
    expect(buildAreaPath(points, line)).toBe(`${line} L 100 90 L 10 90 Z`);
    expect(buildLinePath([])).toBe('');
  });

  it('finds the newest day with an accuracy, which may lie before today', () => {
    expect(latestAccuracyDay(week([90, 40, null, null, null, null, null]))?.accuracy).toBe(40);
    expect(latestAccuracyDay(week([null, null, null, null, null, null, null]))).toBeUndefined();
  });
});

describe('month cells', () => {
  it.each([
    ['March 2026 starts on a Sunday: six blanks first', 2026, 2, 6, 42],
    ['February 2027 starts on a Monday and fills four rows', 2027, 1, 0, 28],
    ['July 2026 starts on a Wednesday', 2026, 6, 2, 35],
  ])('%s', (_name, year, month, blanks, length) => {
    const cells = buildMonthCells(year, month);
    expect(cells.findIndex((cell) => cell !== null)).toBe(blanks);
    expect(cells).toHaveLength(length);
    expect(cells.filter((cell) => cell !== null)).toHaveLength(
      new Date(year, month + 1, 0).getDate(),
    );
  });
});

describe('next-due labels', () => {
  const t: Translate = (k, p) => translate('en', k, p);
  const at = (offsetMs: number) => new Date(NOW.getTime() + offsetMs).toISOString();
  const reference = NOW.getTime();

  it.each([
    ['never scheduled', null, 'now', 'bg-brand'],
    ['due 30 minutes ago', at(-30 * MINUTE_MS), 'now', 'bg-danger'],
    ['due in 1 millisecond', at(1), 'in 1 min', 'bg-warning'],
    ['due in 59 minutes', at(59 * MINUTE_MS), 'in 59 min', 'bg-warning'],
    ['due in 59 minutes 30 seconds', at(59.5 * MINUTE_MS), 'in 1 hr', 'bg-warning'],
    ['due in 61 minutes', at(61 * MINUTE_MS), 'in 2 hr', 'bg-info'],
    ['due in 23 hours', at(23 * 60 * MINUTE_MS), 'in 23 hr', 'bg-info'],
    // Guards: "in 1 days".
    ['due in 23 hours 30 minutes', at(23.5 * 60 * MINUTE_MS), 'in 1 day', 'bg-info'],
    ['due in 25 hours', at(25 * 60 * MINUTE_MS), 'in 2 days', 'bg-info'],
  ])('%s', (_name, dueAt, text, dot) => {
    expect(formatDueIn(dueAt, reference, t)).toBe(text);
    expect(dueDotClass(dueAt, reference)).toBe(dot);
  });

  it('uses the German short units', () => {
    const de: Translate = (k, p) => translate('de', k, p);
    expect(formatDueIn(at(90 * MINUTE_MS), reference, de)).toBe('in 2 Std.');
    expect(formatDueIn(at(24 * 60 * MINUTE_MS), reference, de)).toBe('in 1 Tag');
  });

  // Guards: a red dot beside "in 1 min", the dot moving on with the clock and the text not.
  it.each([
    ['never scheduled', null, null],
    ['due already', at(-1), null],
    ['due in 30 seconds', at(0.5 * MINUTE_MS), at(0.5 * MINUTE_MS)],
    ['due in 90 seconds', at(1.5 * MINUTE_MS), at(0.5 * MINUTE_MS)],
    ['due in 3 days', at(3 * DAY_MS + 1000), at(1000)],
  ])('the clock of a card %s moves on next at %s', (_name, dueAt, next) => {
    const change = nextDueLabelChange(dueAt, reference);
    expect(change === null ? null : new Date(change).toISOString()).toBe(next);
    if (change === null) return;
    // Just before the change, dot and text are those of now; at it, one of them moves on.
    const shown = (time: number) => [formatDueIn(dueAt, time, t), dueDotClass(dueAt, time)];
    expect(shown(change - 1)).toEqual(shown(reference));
    if (new Date(dueAt!).getTime() - change < 60 * MINUTE_MS) {
      expect(shown(change)).not.toEqual(shown(reference));
    }
  });
});

describe('the clock of the due counts', () => {
  it('wakes at the next due time, or at local midnight when that comes first', () => {
    const midnight = new Date(2026, 6, 16).getTime();
    expect(nextFigureChange(null, NOW)).toBe(midnight);
    expect(nextFigureChange(NOW.getTime() + MINUTE_MS, NOW)).toBe(NOW.getTime() + MINUTE_MS);
    expect(nextFigureChange(midnight + 1, NOW)).toBe(midnight);
  });

  it('keeps the delay within what a timer takes', () => {
    expect(delayUntil(1000, 5000)).toBe(0);
    expect(delayUntil(5000 + MINUTE_MS, 5000)).toBe(MINUTE_MS + 100);
    expect(delayUntil(5000 + 60 * DAY_MS, 5000)).toBe(2_147_483_647);
  });
});

function stateJson(fields: {
  state: State;
  stability?: number;
  difficulty?: number;
  lapses?: number;
  lastReview?: Date | null;
}): string {
  return JSON.stringify({
    due: NOW.toISOString(),
    stability: fields.stability ?? 10,
    difficulty: fields.difficulty ?? 5,
    elapsed_days: 0,
    scheduled_days: 0,
    learning_steps: 0,
    reps: 3,
    lapses: fields.lapses ?? 0,
    state: fields.state,
    last_review:
      fields.lastReview === undefined
        ? NOW.toISOString()
        : (fields.lastReview?.toISOString() ?? null),
  });
}

function cardRow(id: string, fields: Partial<InsightCardRow> = {}): InsightCardRow {
  return {
    id,
    deck_id: 'deck',
    deck_name: 'Deck',
    front: `Front ${id}`,
    fsrs_state: null,
    next_review_at: null,
    latest_rating: null,
    again_count: 0,
    ...fields,
  };
}

const daysBefore = (days: number, hours = 0) =>
  new Date(NOW.getTime() - days * DAY_MS - hours * 3_600_000);

describe('tracked cards', () => {
  it.each([
    ['no state', null, null],
    ['empty state', '', null],
    ['state that is not JSON', '{"state": 2', null],
    // A restored backup can hold a reviewed state without its last review.
    [
      'reviewed state without last_review',
      stateJson({ state: State.Review, lastReview: null }),
      null,
    ],
    [
      'relearning state without last_review',
      stateJson({ state: State.Relearning, lastReview: null }),
      null,
    ],
    ['new state', stateJson({ state: State.New, lastReview: null }), 0],
    ['reviewed just now', stateJson({ state: State.Review }), 1],
    // The curve passes 0.9 after as many days as the stability.
    [
      'as many whole days ago as its stability',
      stateJson({ state: State.Review, stability: 10, lastReview: daysBefore(10) }),
      0.9,
    ],
    // Whole days only: 10 days and 20 hours still count as 10.
    [
      'a part day is not counted',
      stateJson({ state: State.Review, stability: 10, lastReview: daysBefore(10, 20) }),
      0.9,
    ],
  ])('%s', (_name, state, retrievability) => {
    const tracked = trackCard(cardRow('c', { fsrs_state: state }), NOW);
    if (retrievability === null) expect(tracked).toBeNull();
    else expect(tracked?.retrievability).toBeCloseTo(retrievability, 6);
  });
});

describe('the bound the queries find low recall by', () => {
  it('has every card recalled below 80 % at or past it, and is close', () => {
    const bound = problemRetrievabilityBound();
    // Stabilities as stored (many decimals, rounded by the library to 8) and of every size.
    for (const stability of [0.0012345678912, 0.4, 1, 3.333333333333, 17.5, 250.123456789, 36500]) {
      const edge = bound * stability;
      const near = [-3, -2, -1, 0, 1, 2, 3].map((step) => Math.round(edge) + step);
      const wider = [0.998, 0.999, 1.001, 1.002].map((share) => Math.round(edge * share));
      let lowSeen = false;
      for (const days of [...near, ...wider].filter((value) => value >= 0)) {
        const card = trackCard(
          cardRow('c', {
            fsrs_state: stateJson({ state: State.Review, stability, lastReview: daysBefore(days) }),
          }),
          NOW,
        )!;
        if (card.retrievability >= 0.8) continue;
        lowSeen = true;
        // Guards: a bound past the curve's point, so that the query misses a problem card.
        expect(days / stability).toBeGreaterThanOrEqual(bound);
      }
      // Guards: a bound so loose that it lets through far more cards than it needs to.
      if (stability >= 1) expect(lowSeen).toBe(true);
    }
  });
});

describe('problem cards', () => {
  const reviewed = (
    id: string,
    retrievabilityDays: number,
    fields: Partial<InsightCardRow> = {},
    lapses = 0,
    difficulty = 5,
  ) =>
    trackCard(
      cardRow(id, {
        fsrs_state: stateJson({
          state: State.Review,
          stability: 1,
          lapses,
          difficulty,
          lastReview: daysBefore(retrievabilityDays),
        }),
        latest_rating: 3,
        ...fields,
      }),
      NOW,
    )!;

  it('puts a card last rated Again first, then the least likely recalled', () => {
    const fresh = reviewed('again-fresh', 0, { latest_rating: 1 });
    const low = reviewed('low', 30);
    const mid = reviewed('mid', 5);
    const stable = reviewed('stable', 0);
    const result = selectProblemCards([stable, mid, low, fresh]);
    // Guards: a stable card listed, or Again cards not leading despite a high recall.
    expect(result.map((card) => card.id)).toEqual(['again-fresh', 'low', 'mid']);
    expect(result[0].retrievability).toBe(100);
  });

  it('takes two lapses as a problem and breaks ties by Again count, then difficulty', () => {
    const cards = [
      reviewed('lapsed-easy', 0, {}, 2, 3),
      reviewed('lapsed-hard', 0, {}, 2, 8.46),
      reviewed('lapsed-errors', 0, { again_count: 4 }, 2, 1),
    ];
    const result = selectProblemCards(cards);
    expect(result.map((card) => card.id)).toEqual(['lapsed-errors', 'lapsed-hard', 'lapsed-easy']);
    expect(result[1]).toMatchObject({ difficulty: 8.5, lapses: 2, errors: 0 });
    expect(result[0].errors).toBe(4);
  });

  it('keeps five', () => {
    const cards = Array.from({ length: 6 }, (_, index) =>
      reviewed(`c${index}`, 0, { latest_rating: 1 }),
    );
    expect(selectProblemCards(cards)).toHaveLength(5);
  });
});

describe('forecast', () => {
  const due = (offsetMs: number | null) => ({
    next_review_at: offsetMs === null ? null : new Date(NOW.getTime() + offsetMs).toISOString(),
  });
  const hour = 3_600_000;

  it('counts unscheduled and overdue cards today and the rest on their local day', () => {
    const rows = [
      due(null),
      due(-5 * DAY_MS),
      due(hour), // 10:30 today
      due(15 * hour), // 00:30 tomorrow (12:30 today in UTC)
      due(6 * DAY_MS),
      due(7 * DAY_MS), // one day beyond the seven
      due(10 * DAY_MS),
    ];
    const days = buildForecast(rows, NOW, 'en-US', 'Today');
    expect(days.map((day) => day.count)).toEqual([3, 1, 0, 0, 0, 0, 1]);
    expect(days.map((day) => day.label)).toEqual([
      'Today',
      'Thu',
      'Fri',
      'Sat',
      'Sun',
      'Mon',
      'Tue',
    ]);
    expect(days[0].key).toBe('2026-07-15');
    expect(buildForecast([], NOW, 'de-DE', 'Heute').map((day) => day.label)).toEqual([
      'Heute',
      'Do',
      'Fr',
      'Sa',
      'So',
      'Mo',
      'Di',
    ]);
  });

  it('sizes the bars and names the busiest day, the earliest among equals', () => {
    expect([0, 1, 5, 10].map((count) => forecastBarHeight(count, 10))).toEqual([3, 12, 36, 72]);
    expect(forecastBarHeight(0, 0)).toBe(3);
    const days = [2, 5, 5, 1].map((count, index) => ({
      key: String(index),
      label: `D${index}`,
      count,
    }));
    expect(busiestDay(days)?.label).toBe('D1');
    expect(busiestDay(days.map((day) => ({ ...day, count: 0 })))).toBeUndefined();
  });
});

describe('rating shares and deck status', () => {
  it.each([
    [
      { again: 1, hard: 1, good: 1, easy: 0 },
      { again: 33, hard: 33, good: 33, easy: 0 },
    ],
    [
      { again: 1, hard: 0, good: 2, easy: 0 },
      { again: 33, hard: 0, good: 67, easy: 0 },
    ],
    [
      { again: 0, hard: 0, good: 0, easy: 0 },
      { again: 0, hard: 0, good: 0, easy: 0 },
    ],
  ])('%o gives %o', (counts, shares) => {
    expect(ratingShares(counts)).toEqual(shares);
  });

  it.each([
    [{ reviewCount: 0, accuracy: 0, dueCount: 3 }, 'new'],
    [{ reviewCount: 10, accuracy: 85, dueCount: 0 }, 'stable'],
    [{ reviewCount: 10, accuracy: 90, dueCount: 1 }, 'okay'],
    [{ reviewCount: 10, accuracy: 70, dueCount: 5 }, 'okay'],
    [{ reviewCount: 10, accuracy: 69, dueCount: 0 }, 'attention'],
  ])('%o is %s', (deck, status) => {
    expect(deckStatus(deck)).toBe(status);
  });
});

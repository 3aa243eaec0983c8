import { describe, expect, it } from 'vitest';
import { fillInSlices, type FormulaJob } from './fillInSlices';
import type { NearScreenWatch } from './layOutNearScreen';

/** Formula elements with HTML of their own, and a watch holding back those from `from` on. */
function sheet(count: number, from: number, nearFirst: number[]) {
  const jobs: FormulaJob[] = Array.from({ length: count }, (_, index) => [
    document.createElement('span'),
    `<span class="katex">f${index}</span>`,
    null,
  ]);
  const elements = jobs.map(([element]) => element);
  const waits = new Set(elements.slice(from));
  const near = nearFirst.map((index) => elements[index]!);
  const filled: number[] = [];
  // Whether every shown formula was in when each waiting one was filled.
  const shownBefore: boolean[] = [];
  const watch: NearScreenWatch = {
    waits: (element) => waits.has(element),
    filled: (element) => {
      filled.push(elements.indexOf(element));
      shownBefore.push(elements.slice(0, from).every((shown) => shown.textContent !== ''));
      const at = near.indexOf(element);
      if (at !== -1) near.splice(at, 1);
    },
    nextNear: () => near[0],
    stop: () => undefined,
  };
  return { jobs, elements, watch, filled, shownBefore };
}

describe('fillInSlices', () => {
  it('fills the shown formulas with the commit and the waiting ones after, near ones first', async () => {
    // Guards: formulas far down parsed before the first paint, or one scrolled to left empty.
    const { jobs, elements, watch, filled, shownBefore } = sheet(200, 24, [150, 90]);
    const done = new Promise<void>((resolve) => fillInSlices(jobs, undefined, watch, resolve));
    // None waiting is filled with the commit, whose paint is the shown ones'.
    expect(filled).toEqual([]);
    await done;
    expect(elements.map((element) => element.textContent)).toEqual(
      jobs.map((_, index) => `f${index}`),
    );
    expect(filled.slice(0, 3)).toEqual([150, 90, 24]);
    expect(new Set(filled).size).toBe(176);
    expect(shownBefore.every(Boolean)).toBe(true);
  });
});

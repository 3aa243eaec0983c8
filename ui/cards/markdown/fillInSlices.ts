// Typeset formulas enter the page parsed beforehand off the document: a sheet of 2,000 holds
// 6 MB of KaTeX's HTML, whose parsing would hold the window for long, and each insertion into a
// shown table makes the window lay out the whole table again (inserting a slice per frame laid a
// 250-row table out once per slice, seconds in all). The formulas laid out with the text (a
// screen's worth, see layOutNearScreen) are parsed a slice per task into detached elements (or
// taken as parsed while the question was shown, see formulaDom) and moved in at once, so the
// first screen is laid out once with all of them; those waiting further down are then filled a
// slice at a time, which costs no layout, the ones found near the screen first.
import type { NearScreenWatch } from './layOutNearScreen';
import { parseFormula, type PreparedFormulas } from './formulaDom';
import { soon } from './soon';

/**
 * Milliseconds of HTML parsing in one task: the first runs with the commit that draws the text
 * around the formulas, before its first layout; the others only parse (the formulas are detached
 * or wait unlaid out), each a task of its own between which the window draws and takes input.
 * Short, so that the frames between them come on time, the first screen's own among them (40 ms
 * slices held its second frame back by as much: 500 formulas, the screen's painted 20 % later).
 */
export const SLICE_MS = { first: 12, next: 16 } as const;

/** A drawn formula: its element, its HTML and the tree node it was drawn from. */
export type FormulaJob = readonly [element: HTMLElement, html: string, node: unknown];

/**
 * Sets each element's content to its HTML: takes it from `prepared` or parses it, a slice per
 * task (the first slice at once, so that a card with a few formulas, or with all of them
 * prepared, shows them in its first paint). The formulas `watch` does not hold back are moved in
 * together once all of them are parsed; the waiting ones, each as it is parsed. `done` follows
 * the last. The returned function stops the filling.
 */
export function fillInSlices(
  jobs: readonly FormulaJob[],
  prepared: PreparedFormulas | undefined,
  watch: NearScreenWatch,
  done: () => void,
): () => void {
  let shown = jobs.filter(([element]) => !watch.waits(element));
  const waiting = new Map(
    jobs.filter(([element]) => watch.waits(element)).map((job) => [job[0], job] as const),
  );
  // The shown formulas parsed so far, detached, by their index.
  const parsed: HTMLElement[] = [];
  const parse = (html: string) => prepared?.take(html) ?? parseFormula(html);
  const fill = (element: HTMLElement, holder: HTMLElement) => {
    // An element drawn again keeps what it was filled with.
    if (!element.firstChild) element.append(...holder.childNodes);
  };
  /** The next waiting formula to fill: one near the screen first, else the first in the text. */
  const nextWaiting = (): FormulaJob | undefined => {
    const near = watch.nextNear();
    return (near && waiting.get(near)) ?? waiting.values().next().value;
  };
  let cancelNext = () => undefined as void;
  let budget: number = SLICE_MS.first;
  const slice = () => {
    const start = performance.now();
    // Taking a prepared formula costs next to nothing; parsing one is what the slice limits.
    const spent = (html: string) => !prepared?.has(html) && performance.now() - start >= budget;
    while (parsed.length < shown.length && !spent(shown[parsed.length]![1])) {
      parsed.push(parse(shown[parsed.length]![1]));
    }
    const shownIn = parsed.length === shown.length;
    if (shownIn && shown.length > 0) {
      shown.forEach(([element], index) => fill(element, parsed[index]!));
      shown = [];
      parsed.length = 0;
    }
    // The waiting ones from the second slice on: the first paint is the shown ones'.
    for (
      let job = shownIn && budget === SLICE_MS.next ? nextWaiting() : undefined;
      job && !spent(job[1]);
      job = nextWaiting()
    ) {
      const [element, html] = job;
      waiting.delete(element);
      fill(element, parse(html));
      watch.filled(element);
    }
    budget = SLICE_MS.next;
    if (shown.length > 0 || waiting.size > 0) {
      cancelNext = soon(slice);
      return;
    }
    done();
  };
  slice();
  return () => cancelNext();
}

// Typeset formulas enter the page in one go, parsed beforehand off the document: a sheet of
// 2,000 holds 6 MB of KaTeX's HTML, whose parsing would hold the window for long, and each
// insertion into a shown table makes the window lay out the whole table again (inserting a slice
// per frame laid a 250-row table out once per slice, seconds in all). Parsed a slice per task
// into detached elements (or taken as parsed while the question was shown, see formulaDom), the
// formulas cost no layout until they are moved in, at once; those far from the screen are left
// out of style and layout then (see layOutNearScreen).
import { parseFormula, type PreparedFormulas } from './formulaDom';
import { soon } from './soon';

/**
 * Milliseconds of HTML parsing in one task: few in the first, which runs with the commit that
 * draws the text around the formulas, before its first layout, more in the others, which only
 * parse (the formulas are detached): each runs as a task of its own, between which the window
 * draws and takes input, so that no frame waits long and few frames pass without parsing.
 */
export const SLICE_MS = { first: 12, next: 40 } as const;

/** A drawn formula: its element, its HTML and the tree node it was drawn from. */
export type FormulaJob = readonly [element: HTMLElement, html: string, node: unknown];

/**
 * Sets each element's content to its HTML: takes it from `prepared` or parses it, a slice per
 * task, into detached elements (the first slice at once, so that a card with a few formulas, or
 * with all of them prepared, shows them in its first paint) and, when all are parsed, moves
 * every formula into its element in one go; `done` follows. The returned function stops the
 * filling.
 */
export function fillInSlices(
  jobs: readonly FormulaJob[],
  prepared: PreparedFormulas | undefined,
  done: () => void,
): () => void {
  // Detached formulas, by their index.
  const parsed: HTMLElement[] = [];
  let cancelNext = () => undefined as void;
  let budget: number = SLICE_MS.first;
  const slice = () => {
    const start = performance.now();
    while (parsed.length < jobs.length) {
      const [, html] = jobs[parsed.length]!;
      const ready = prepared?.take(html);
      // Taking a prepared formula costs next to nothing; parsing one is what the slice limits.
      if (!ready && performance.now() - start >= budget) break;
      parsed.push(ready ?? parseFormula(html));
    }
    if (parsed.length < jobs.length) {
      budget = SLICE_MS.next;
      cancelNext = soon(slice);
      return;
    }
    jobs.forEach(([element], index) => {
      const holder = parsed[index]!;
      // An element drawn again keeps what it was filled with.
      if (!element.firstChild) element.append(...holder.childNodes);
    });
    done();
  };
  slice();
  return () => cancelNext();
}

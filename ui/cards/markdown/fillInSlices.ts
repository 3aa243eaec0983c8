// Typeset formulas enter the page a slice per frame: a sheet of 2,000 holds 6 MB of KaTeX's
// HTML, which parsed and laid out in one go would hold the window for seconds.

/** Milliseconds of HTML parsing in a frame: at least the first, at most the last. */
export const SLICE_MS = { least: 8, most: 40 } as const;

/**
 * Sets each element's HTML, the first slice at once (a card with a few formulas shows them in
 * its first paint) and the rest one slice per animation frame; `done` follows the last. Each
 * frame lays the whole text out again, so a slice takes about as long as that layout took: the
 * frames then split their time between parsing and layout, and stay short. The returned
 * function stops the filling.
 */
export function fillInSlices(
  jobs: readonly (readonly [HTMLElement, string])[],
  done: () => void,
): () => void {
  let index = 0;
  let frame = 0;
  let budget: number = SLICE_MS.least;
  let sliceEnd = 0;
  const slice = (now?: number) => {
    // The time since the last slice ended: the layout and paint of what it added.
    if (now !== undefined) {
      const layout = performance.now() - sliceEnd;
      budget = Math.min(SLICE_MS.most, Math.max(SLICE_MS.least, layout));
    }
    const start = performance.now();
    while (index < jobs.length && performance.now() - start < budget) {
      const [element, html] = jobs[index]!;
      index += 1;
      // An element drawn again keeps what it was filled with.
      if (!element.firstChild) element.innerHTML = html;
    }
    sliceEnd = performance.now();
    if (index < jobs.length) frame = requestAnimationFrame(slice);
    else done();
  };
  slice();
  return () => cancelAnimationFrame(frame);
}

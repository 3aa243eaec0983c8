// Typeset formulas enter the page a slice per frame: a sheet of 2,000 holds 6 MB of KaTeX's
// HTML, which parsed and laid out in one go would hold the window for a second.

/** Milliseconds of HTML parsing per frame; the frame's layout comes on top. */
export const SLICE_MS = 8;

/**
 * Sets each element's HTML, the first slice at once (a card with a few formulas shows them in
 * its first paint) and the rest one slice per animation frame; `done` follows the last. The
 * returned function stops the filling.
 */
export function fillInSlices(
  jobs: readonly (readonly [HTMLElement, string])[],
  done: () => void,
): () => void {
  let index = 0;
  let frame = 0;
  const slice = () => {
    const start = performance.now();
    while (index < jobs.length && performance.now() - start < SLICE_MS) {
      const [element, html] = jobs[index]!;
      index += 1;
      // An element drawn again keeps what it was filled with.
      if (!element.firstChild) element.innerHTML = html;
    }
    if (index < jobs.length) frame = requestAnimationFrame(slice);
    else done();
  };
  slice();
  return () => cancelAnimationFrame(frame);
}

// Styling and laying out KaTeX's nested boxes is most of a formula's cost (500 formulas: 70 ms
// of parsing, 750 ms of style and layout on a loaded machine), wherever they stand. On a long
// sheet, formulas past the first screen therefore wait as boxes of an estimated size (see
// `.korvan-learn-math-far` in styles.css), filled while they wait at no cost of layout (their
// content is left out of it), and are laid out when they come near the screen.

/** Formulas in one text from which those past the first screen wait. */
export const NEAR_SCREEN_FROM = 60;

/**
 * Formulas laid out with the text's first commit: what a study card's answer box shows of a
 * formula sheet at a window 1,000 px high (six rows of two, some 35 px each), and a little more.
 * Each costs 1 to 2 ms of layout (half of it KaTeX's MathML for screen readers); more are laid
 * out once found near the screen, a frame later.
 */
export const SHOWN_AT_ONCE = 16;

export const FAR_CLASS = 'korvan-learn-math-far';

/** Watches waiting formulas coming near the screen; see `layOutNearScreen`. */
export interface NearScreenWatch {
  /** Whether `element` waits: it can be filled without laying the text out again. */
  waits(element: HTMLElement): boolean;
  /** `element` (a waiting one) is filled: laid out now if near the screen, else once it comes. */
  filled(element: HTMLElement): void;
  /** A waiting element found near the screen and not filled yet, to be filled first. */
  nextNear(): HTMLElement | undefined;
  stop(): void;
}

/**
 * The nearest ancestor of `element` that scrolls its content up and down, or null for the
 * window. (A box scrolling only sideways, a table's, must say `overflow-y: hidden`: its visible
 * `overflow-y` computes to `auto`.)
 */
function scrollingAncestor(element: Element): Element | null {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === 'auto' || overflowY === 'scroll') return node;
  }
  return null;
}

const NOTHING_WAITS: NearScreenWatch = {
  waits: () => false,
  filled: () => undefined,
  nextNear: () => undefined,
  stop: () => undefined,
};

/**
 * Marks `elements` past the first `SHOWN_AT_ONCE` as waiting far from the screen until each is
 * filled and within the height of the box that scrolls it (or of the window) of being shown; one
 * found near before it is filled waits until then, as laying it out empty would lay out the whole
 * table once more. Fewer than `NEAR_SCREEN_FROM` are left alone.
 */
export function layOutNearScreen(elements: readonly HTMLElement[]): NearScreenWatch {
  if (elements.length < NEAR_SCREEN_FROM || typeof IntersectionObserver === 'undefined') {
    return NOTHING_WAITS;
  }
  const waiting = new Set(elements.slice(SHOWN_AT_ONCE));
  const filled = new Set<Element>();
  // Found near the screen, not filled yet: in the order found.
  const near = new Set<HTMLElement>();
  const layOut = (element: Element) => {
    element.classList.remove(FAR_CLASS);
    waiting.delete(element as HTMLElement);
  };
  for (const element of waiting) element.classList.add(FAR_CLASS);
  // Watched from the first filling on, after the commit's paint: finding the box that scrolls
  // them reads computed styles, which would style the whole text once more before that paint.
  let observer: IntersectionObserver | null = null;
  const watch = () => {
    if (observer) return;
    const watching = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          watching.unobserve(entry.target);
          if (filled.delete(entry.target)) layOut(entry.target);
          else near.add(entry.target as HTMLElement);
        }
      },
      // Near within the box that scrolls them (an answer scrolling in its row), else the window.
      { root: scrollingAncestor(elements[0]!), rootMargin: '100% 0px' },
    );
    for (const element of waiting) watching.observe(element);
    observer = watching;
  };
  return {
    waits: (element) => waiting.has(element),
    filled: (element) => {
      watch();
      if (!waiting.has(element)) return;
      if (near.delete(element)) layOut(element);
      else filled.add(element);
    },
    nextNear: () => {
      watch();
      return near.values().next().value;
    },
    stop: () => observer?.disconnect(),
  };
}

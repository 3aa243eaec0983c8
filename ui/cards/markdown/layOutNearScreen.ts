// Styling and laying out KaTeX's nested boxes is most of a formula's cost (500 formulas: 70 ms
// of parsing, 750 ms of style and layout on a loaded machine), wherever they stand. On a long
// sheet, formulas far from the screen therefore wait as boxes of an estimated size (see
// `.korvan-learn-math-far` in styles.css) and are laid out when they come near it.

/** Formulas in one text from which those far from the screen wait. */
export const NEAR_SCREEN_FROM = 60;

export const FAR_CLASS = 'korvan-learn-math-far';

/** Watches formulas coming near the screen; see `layOutNearScreen`. */
export interface NearScreenWatch {
  /** Lays out the formulas found near the screen so far, and from now on each as it comes. */
  release(): void;
  stop(): void;
}

/**
 * Marks `elements` as far from the screen until each comes within a screen's height of it.
 * Those found near before `release` keep the mark until then: while the formulas are still
 * filled in, laying them out would lay out the whole table once more, and again when they are
 * filled. Fewer than `NEAR_SCREEN_FROM` are left alone.
 */
export function layOutNearScreen(elements: readonly HTMLElement[]): NearScreenWatch {
  if (elements.length < NEAR_SCREEN_FROM || typeof IntersectionObserver === 'undefined') {
    return { release: () => undefined, stop: () => undefined };
  }
  let held: Element[] | null = [];
  const observer = new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        observer.unobserve(entry.target);
        if (held) held.push(entry.target);
        else entry.target.classList.remove(FAR_CLASS);
      }
    },
    { rootMargin: '100% 0px' },
  );
  for (const element of elements) {
    element.classList.add(FAR_CLASS);
    observer.observe(element);
  }
  return {
    release: () => {
      for (const element of held ?? []) element.classList.remove(FAR_CLASS);
      held = null;
    },
    stop: () => observer.disconnect(),
  };
}

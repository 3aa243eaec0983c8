// Styling and laying out KaTeX's nested boxes is most of a formula's cost (500 formulas: 70 ms
// of parsing, 750 ms of style and layout on a loaded machine), wherever they stand. On a long
// sheet, formulas far from the screen therefore wait as boxes of an estimated size (see
// `.korvan-learn-math-far` in styles.css) and are laid out when they come near it.

/** Formulas in one text from which those far from the screen wait. */
export const NEAR_SCREEN_FROM = 60;

export const FAR_CLASS = 'korvan-learn-math-far';

/**
 * Marks `elements` as far from the screen until each comes within a screen's height of it;
 * returns a function that stops watching them. Fewer than `NEAR_SCREEN_FROM` are left alone.
 */
export function layOutNearScreen(elements: readonly HTMLElement[]): () => void {
  if (elements.length < NEAR_SCREEN_FROM || typeof IntersectionObserver === 'undefined') {
    return () => undefined;
  }
  const observer = new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        entry.target.classList.remove(FAR_CLASS);
        observer.unobserve(entry.target);
      }
    },
    { rootMargin: '100% 0px' },
  );
  for (const element of elements) {
    element.classList.add(FAR_CLASS);
    observer.observe(element);
  }
  return () => observer.disconnect();
}

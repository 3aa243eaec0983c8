// The start's order on the page's one connection: the first screen's queries go first, and what
// the window shows beside it (the right panel) asks once that screen has painted, as do the
// other screens' scripts. Until the start holds the gate it stays open, so a region rendered on
// its own (a test) loads at once.
import { useEffect } from 'react';

/**
 * The longest the gate stays shut: a first screen that never paints (a window started hidden
 * gets no frames) must not hold the rest for good; a slow start must not let it in early.
 */
const LONGEST_HOLD_MS = 10_000;

let opened: Promise<void> = Promise.resolve();
let open: (() => void) | null = null;

/** Shuts the gate until `firstScreenPainted` (or the longest hold) opens it; once per page. */
export function holdUntilFirstScreen(): void {
  if (open) return;
  opened = new Promise<void>((resolve) => {
    open = resolve;
  });
  window.setTimeout(firstScreenPainted, LONGEST_HOLD_MS);
}

/** The first screen is on screen with its content (or gave up): what waited may ask now. */
export function firstScreenPainted(): void {
  open?.();
}

/** Resolves once the first screen has painted; at once when the start held nothing. */
export function afterFirstScreen(): Promise<void> {
  return opened;
}

/**
 * For the first screen: tells the start once `settled` (its content, or its error, rendered) and
 * two frames later, so that content is on screen; or when the screen goes before that.
 */
export function useFirstScreenPainted(settled: boolean): void {
  useEffect(() => firstScreenPainted, []);
  useEffect(() => {
    if (!settled) return;
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(firstScreenPainted);
    });
    return () => cancelAnimationFrame(frame);
  }, [settled]);
}

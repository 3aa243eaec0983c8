// The rows of a long list of equal-height rows that are in or near view, so that a deck of
// tens of thousands of items mounts and filters as fast as a short one.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';

export const ROW_HEIGHT = 64;
const OVERSCAN = 8;
/** Used until the list has been laid out (and where there is no layout, as in tests). */
const FALLBACK_VIEWPORT = 1200;

export interface RowWindow {
  /** For the scrolling element. */
  ref: RefObject<HTMLDivElement | null>;
  start: number;
  end: number;
  /** Scrolls as little as needed to show the row. */
  scrollToRow: (index: number) => void;
  onScroll: () => void;
}

export function useRowWindow(rowCount: number): RowWindow {
  const ref = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(0);

  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setViewport(element.clientHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const onScroll = useCallback(() => {
    const element = ref.current;
    if (element) setScrollTop(element.scrollTop);
  }, []);

  const scrollToRow = useCallback((index: number) => {
    const element = ref.current;
    if (!element) return;
    const top = index * ROW_HEIGHT;
    const visible = element.clientHeight;
    if (top < element.scrollTop) element.scrollTop = top;
    else if (visible > 0 && top + ROW_HEIGHT > element.scrollTop + visible) {
      element.scrollTop = top + ROW_HEIGHT - visible;
    }
    setScrollTop(element.scrollTop);
  }, []);

  const shown = viewport > 0 ? viewport : FALLBACK_VIEWPORT;
  // A list that shrank under the scroll position shows its end, as the browser will.
  const top = Math.max(0, Math.min(scrollTop, rowCount * ROW_HEIGHT - shown));
  const start = Math.max(0, Math.floor(top / ROW_HEIGHT) - OVERSCAN);
  const end = Math.min(rowCount, Math.ceil((top + shown) / ROW_HEIGHT) + OVERSCAN);
  return { ref, start, end, scrollToRow, onScroll };
}

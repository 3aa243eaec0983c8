import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { REVIEW_MAX_WAIT_MS, REVIEW_PAUSE_MS, useReloadOnChanges } from './liveFigures';
import { CONTENT_CHANGED, fireWindowEvent, REVIEW_SAVED, STORAGE_CHANGED } from './windowEvents';

const FRAME_MS = 20;

describe('the reload of live figures', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const mount = () => {
    const reload = vi.fn();
    const hook = renderHook(() => useReloadOnChanges(reload));
    return { reload, hook };
  };
  const review = () => act(() => fireWindowEvent(REVIEW_SAVED));
  const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));
  /** Past the next animation frame (the fake ones come every 16 ms) and the task after it. */
  const paint = () => wait(FRAME_MS);

  it('reloads once after a burst of ratings, when they pause', () => {
    // Guards: a reload per rating, whose queries queue in front of the session's next write.
    const { reload } = mount();
    for (let i = 0; i < 3; i += 1) {
      review();
      wait(REVIEW_PAUSE_MS - 100);
    }
    expect(reload).not.toHaveBeenCalled();
    wait(100);
    paint();
    expect(reload).toHaveBeenCalledTimes(1);
    wait(REVIEW_MAX_WAIT_MS);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('follows a steady stream of ratings at the latest after the longest wait', () => {
    // Guards: figures that never follow while someone rates without a pause.
    const { reload } = mount();
    const step = REVIEW_PAUSE_MS / 2;
    for (let elapsed = 0; elapsed < REVIEW_MAX_WAIT_MS; elapsed += step) {
      review();
      wait(step);
    }
    paint();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('reloads only after the next frame is painted, and not when a newer review came first', () => {
    // Guards: a reload whose queries go ahead of the next card, or run for a review already
    // superseded by the next one.
    const { reload } = mount();
    review();
    wait(REVIEW_PAUSE_MS);
    expect(reload).not.toHaveBeenCalled();
    review();
    paint();
    expect(reload).not.toHaveBeenCalled();
    wait(REVIEW_PAUSE_MS);
    paint();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a content change', () => fireWindowEvent(CONTENT_CHANGED)],
    ['a storage move', () => fireWindowEvent(STORAGE_CHANGED)],
    ['focus', () => window.dispatchEvent(new Event('focus'))],
  ])('reloads at once on %s, which answers a pending rating too', (_name, change) => {
    const { reload } = mount();
    review();
    act(change);
    expect(reload).toHaveBeenCalledTimes(1);
    wait(REVIEW_MAX_WAIT_MS);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('reloads at once after a review when told not to wait', () => {
    // The overview only marks itself stale under a session; a session's end must find the mark.
    const reload = vi.fn();
    renderHook(() => useReloadOnChanges(reload, { coalesceReviews: false }));
    review();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('drops a pending reload when the screen goes', () => {
    const { reload, hook } = mount();
    review();
    hook.unmount();
    wait(REVIEW_MAX_WAIT_MS);
    expect(reload).not.toHaveBeenCalled();
  });
});

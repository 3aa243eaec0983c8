import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HISTORY_LIMIT, TYPING_GROUP_MS, useEditHistory } from './useEditHistory';

/** The hook under a parent that takes every emitted text, as the card editors do. */
function setup(initial = '') {
  const emitted: (string | null)[] = [];
  const hook = renderHook(
    ({ value }) =>
      useEditHistory(value, (next) => {
        emitted.push(next);
        hook.rerender({ value: next });
      }),
    { initialProps: { value: initial } },
  );
  const value = () => (emitted.length ? emitted[emitted.length - 1] : initial);
  const run = <T>(fn: (h: ReturnType<typeof useEditHistory>) => T): T => {
    let out!: T;
    act(() => {
      out = fn(hook.result.current);
    });
    return out;
  };
  return { hook, emitted, value, run };
}

describe('useEditHistory', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each(['undo', 'redo'] as const)(
    '%s with an empty history changes nothing and emits nothing',
    (action) => {
      // Guards: Ctrl+Z in a fresh editor (or Ctrl+Y with nothing undone) wiping the draft.
      const { emitted, run, hook } = setup('draft');
      expect(run((h) => h[action]())).toBeNull();
      expect(emitted).toEqual([]);
      expect(hook.result.current).toMatchObject({ canUndo: false, canRedo: false });
    },
  );

  it('redo after new typing has nothing to restore and keeps the text', () => {
    const { emitted, run } = setup('a');
    run((h) => h.commitCommand('ab'));
    run((h) => h.undo());
    run((h) => h.commitTyping('ax'));
    expect(run((h) => h.redo())).toBeNull();
    expect(emitted).toEqual(['ab', 'a', 'ax']);
  });

  it('groups a burst of typing into one step and splits at a pause', () => {
    const { value, run, hook } = setup('');
    for (const text of ['w', 'wo', 'wor', 'word']) {
      run((h) => h.commitTyping(text));
      act(() => vi.advanceTimersByTime(TYPING_GROUP_MS - 1));
    }
    expect(hook.result.current.canUndo).toBe(true);
    expect(run((h) => h.undo())).toBe('');

    run((h) => h.redo());
    expect(value()).toBe('word');
    act(() => vi.advanceTimersByTime(1000));
    run((h) => h.commitTyping('word!'));
    act(() => vi.advanceTimersByTime(1000));
    run((h) => h.commitTyping('word!?'));
    run((h) => h.undo());
    expect(value()).toBe('word!');
  });

  it('closes a typing group at a command', () => {
    const { value, run } = setup('');
    run((h) => h.commitTyping('a'));
    run((h) => h.commitCommand('a**b**'));
    run((h) => h.commitTyping('a**b**c'));
    run((h) => h.undo());
    expect(value()).toBe('a**b**');
    run((h) => h.undo());
    expect(value()).toBe('a');
    run((h) => h.undo());
    expect(value()).toBe('');
  });

  it(`keeps the last ${HISTORY_LIMIT} steps of ${HISTORY_LIMIT + 1} commands`, () => {
    const { value, run, hook } = setup('0');
    for (let step = 1; step <= HISTORY_LIMIT + 1; step += 1)
      run((h) => h.commitCommand(String(step)));
    let undone = 0;
    while (run((h) => h.undo()) !== null) undone += 1;
    expect(undone).toBe(HISTORY_LIMIT);
    expect(value()).toBe('1');
    expect(hook.result.current).toMatchObject({ canUndo: false, canRedo: true });

    let redone = 0;
    while (run((h) => h.redo()) !== null) redone += 1;
    expect(redone).toBe(HISTORY_LIMIT);
    expect(value()).toBe(String(HISTORY_LIMIT + 1));
  });

  it('empties redo on any new change and ignores a command that changes nothing', () => {
    const { emitted, run, hook } = setup('a');
    run((h) => h.commitCommand('b'));
    run((h) => h.undo());
    expect(hook.result.current.canRedo).toBe(true);
    run((h) => h.commitCommand('a'));
    expect(emitted).toEqual(['b', 'a']);
    expect(hook.result.current.canRedo).toBe(true);
    run((h) => h.commitCommand('c'));
    expect(hook.result.current.canRedo).toBe(false);
  });

  it('starts afresh when the parent replaces the text', () => {
    const { hook, run, emitted } = setup('a');
    run((h) => h.commitCommand('b'));
    act(() => hook.rerender({ value: 'other card' }));
    expect(hook.result.current).toMatchObject({ canUndo: false, canRedo: false });
    expect(run((h) => h.undo())).toBeNull();
    expect(emitted).toEqual(['b']);
  });

  it('stops its typing timer on unmount', () => {
    const { hook, run } = setup('');
    run((h) => h.commitTyping('a'));
    hook.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

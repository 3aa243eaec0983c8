import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';

export const HISTORY_LIMIT = 100;
/** A pause in typing this long ends one undo step. */
export const TYPING_GROUP_MS = 800;

export interface EditHistory {
  canUndo: boolean;
  canRedo: boolean;
  /** A toolbar action, shortcut or converted paste: always its own undo step. */
  commitCommand: (next: string) => void;
  /** A typed change: joins the open typing group, or opens one. */
  commitTyping: (next: string) => void;
  /** The restored text, or null when there is nothing to undo (then nothing changes). */
  undo: () => string | null;
  /** The restored text, or null when there is nothing to redo (then nothing changes). */
  redo: () => string | null;
}

function pushSnapshot(stack: string[], text: string): void {
  if (stack[stack.length - 1] === text) return;
  stack.push(text);
  if (stack.length > HISTORY_LIMIT) stack.shift();
}

/**
 * Undo and redo for one controlled text field. The history lives as long as the editor is
 * mounted; a text replaced by the parent (not one this hook emitted) starts it afresh.
 */
export function useEditHistory(value: string, onChange: (next: string) => void): EditHistory {
  const past = useRef<string[]>([]);
  const future = useRef<string[]>([]);
  const typingTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const groupOpen = useRef(false);
  const lastEmitted = useRef<string | null>(null);
  // Two changes can land before the parent renders the first: each must build on the latest.
  const current = useRef(value);
  const onChangeRef = useRef(onChange);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
  });
  const [flags, setFlags] = useState({ canUndo: false, canRedo: false });

  const refreshFlags = useCallback(() => {
    const next = { canUndo: past.current.length > 0, canRedo: future.current.length > 0 };
    setFlags((previous) =>
      previous.canUndo === next.canUndo && previous.canRedo === next.canRedo ? previous : next,
    );
  }, []);

  const closeGroup = useCallback(() => {
    if (typingTimer.current !== null) clearTimeout(typingTimer.current);
    typingTimer.current = null;
    groupOpen.current = false;
  }, []);

  const emit = useCallback((next: string) => {
    lastEmitted.current = next;
    current.current = next;
    onChangeRef.current(next);
  }, []);

  useEffect(() => {
    if (value === lastEmitted.current) {
      lastEmitted.current = null;
    } else if (value !== current.current) {
      // The parent put another text in: earlier steps belong to a text that is gone.
      past.current = [];
      future.current = [];
      closeGroup();
      refreshFlags();
    }
    current.current = value;
  }, [value, closeGroup, refreshFlags]);

  useEffect(() => closeGroup, [closeGroup]);

  const commitCommand = useCallback(
    (next: string) => {
      if (next === current.current) return;
      closeGroup();
      pushSnapshot(past.current, current.current);
      future.current = [];
      emit(next);
      refreshFlags();
    },
    [closeGroup, emit, refreshFlags],
  );

  const commitTyping = useCallback(
    (next: string) => {
      if (!groupOpen.current) {
        pushSnapshot(past.current, current.current);
        groupOpen.current = true;
        future.current = [];
        refreshFlags();
      }
      if (typingTimer.current !== null) clearTimeout(typingTimer.current);
      typingTimer.current = setTimeout(() => {
        typingTimer.current = null;
        groupOpen.current = false;
      }, TYPING_GROUP_MS);
      emit(next);
    },
    [emit, refreshFlags],
  );

  const undo = useCallback(() => {
    // An empty history must leave the text alone: emitting "nothing" would wipe the draft.
    const restored = past.current.pop();
    if (restored === undefined) return null;
    closeGroup();
    future.current.push(current.current);
    emit(restored);
    refreshFlags();
    return restored;
  }, [closeGroup, emit, refreshFlags]);

  const redo = useCallback(() => {
    const restored = future.current.pop();
    if (restored === undefined) return null;
    closeGroup();
    pushSnapshot(past.current, current.current);
    emit(restored);
    refreshFlags();
    return restored;
  }, [closeGroup, emit, refreshFlags]);

  return { ...flags, commitCommand, commitTyping, undo, redo };
}

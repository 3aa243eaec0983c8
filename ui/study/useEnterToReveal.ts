// Enter shows the answer, unless the key belongs to something else on the page: a focused
// button or link presses itself, a text area takes a new line, a check box is left alone.
import { useEffect, useRef } from 'react';

const TEXT_ENTRY_TYPES = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number']);

export function isInteractiveTarget(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('button, a, select, [role="button"]') !== null;
}

/** A single-line field that takes typed text (the answer field of a typed-recall card). */
export function isTextEntryTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement && TEXT_ENTRY_TYPES.has(target.type.toLowerCase());
}

export function revealsOnEnter(event: KeyboardEvent): boolean {
  if (event.key !== 'Enter' || event.repeat) return false;
  if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return false;
  const target = event.target;
  if (isInteractiveTarget(target)) return false;
  if (target instanceof HTMLTextAreaElement) return false;
  if (
    target instanceof Element &&
    target.closest('[contenteditable]:not([contenteditable="false"])')
  ) {
    return false;
  }
  if (target instanceof HTMLInputElement) return isTextEntryTarget(target);
  return true;
}

export function useEnterToReveal(enabled: boolean, onReveal: () => void): void {
  const action = useRef(onReveal);
  useEffect(() => {
    action.current = onReveal;
  });
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!revealsOnEnter(event)) return;
      event.preventDefault();
      action.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [enabled]);
}

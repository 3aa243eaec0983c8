// The card editor's saving keys: Ctrl/Cmd+Enter saves anywhere, Enter saves where it would
// otherwise do nothing (not while typing, not on a control of its own). Escape is the modal's.
import { useEffect } from 'react';

export interface EditorShortcutsInput {
  open: boolean;
  canSave: boolean;
  saving: boolean;
  onSave: () => void;
}

/** A field that takes Enter itself: any input, a text area, an editable element. */
export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return (
    target instanceof HTMLInputElement ||
    target instanceof HTMLTextAreaElement ||
    target.isContentEditable ||
    // The same test spelled out, for documents that do not compute isContentEditable.
    target.closest(
      '[contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]',
    ) !== null
  );
}

/** Inside a control whose own action Enter triggers. */
export function isControlTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  return target.closest('button, select, a, [role="button"]') !== null;
}

export function useEditorShortcuts({ open, canSave, saving, onSave }: EditorShortcutsInput) {
  useEffect(() => {
    if (!open) return;
    const handleKeyDown = (event: KeyboardEvent) => {
      if (event.repeat) return;
      if (event.key !== 'Enter') return;
      if (event.ctrlKey || event.metaKey) {
        if (!canSave || saving) return;
        event.preventDefault();
        onSave();
        return;
      }
      if (isTypingTarget(event.target) || isControlTarget(event.target)) return;
      if (!canSave || saving) return;
      event.preventDefault();
      onSave();
    };
    window.addEventListener('keydown', handleKeyDown);
    return () => window.removeEventListener('keydown', handleKeyDown);
  }, [open, canSave, saving, onSave]);
}

import { useCallback, type RefObject } from 'react';
import * as edits from './textEdits';
import type { TextEdit, TextSelection } from './textEdits';

export interface MarkdownCommands {
  restoreSelection: (start: number, end: number) => void;
  wrapSelection: (prefix: string, suffix: string, placeholder: string) => void;
  prefixLines: (prefixFor: (lineIndex: number) => string) => void;
  insertBlock: (block: string) => void;
  insertLink: () => void;
  insertHeading: () => void;
  /** Runs any edit at the text area's selection as one command. */
  applyEdit: (edit: (text: string, selection: TextSelection) => TextEdit | null) => boolean;
}

/** Text edits at the text area's selection, each one undo step, each leaving a useful selection. */
export function useMarkdownCommands(
  textareaRef: RefObject<HTMLTextAreaElement | null>,
  value: string,
  commitCommand: (next: string) => void,
): MarkdownCommands {
  const restoreSelection = useCallback(
    (start: number, end: number) => {
      // After the parent has rendered the new text; setting it earlier would be overwritten.
      requestAnimationFrame(() => {
        const textarea = textareaRef.current;
        if (!textarea) return;
        textarea.focus();
        textarea.setSelectionRange(start, end);
      });
    },
    [textareaRef],
  );

  const applyEdit = useCallback(
    (edit: (text: string, selection: TextSelection) => TextEdit | null) => {
      const textarea = textareaRef.current;
      if (!textarea) return false;
      const result = edit(value, { start: textarea.selectionStart, end: textarea.selectionEnd });
      if (!result) return false;
      commitCommand(result.text);
      restoreSelection(result.selection.start, result.selection.end);
      return true;
    },
    [textareaRef, value, commitCommand, restoreSelection],
  );

  const wrapSelection = useCallback(
    (prefix: string, suffix: string, placeholder: string) => {
      applyEdit((text, selection) =>
        edits.wrapSelection(text, selection, prefix, suffix, placeholder),
      );
    },
    [applyEdit],
  );

  const prefixLines = useCallback(
    (prefixFor: (lineIndex: number) => string) => {
      applyEdit((text, selection) => edits.prefixLines(text, selection, prefixFor));
    },
    [applyEdit],
  );

  const insertBlock = useCallback(
    (block: string) => {
      applyEdit((text, selection) => edits.insertBlock(text, selection, block));
    },
    [applyEdit],
  );

  const insertLink = useCallback(() => {
    applyEdit(edits.insertLink);
  }, [applyEdit]);

  const insertHeading = useCallback(() => {
    applyEdit(edits.insertHeading);
  }, [applyEdit]);

  return {
    restoreSelection,
    wrapSelection,
    prefixLines,
    insertBlock,
    insertLink,
    insertHeading,
    applyEdit,
  };
}

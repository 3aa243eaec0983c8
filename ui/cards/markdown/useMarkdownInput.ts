import { useCallback, type ClipboardEvent, type KeyboardEvent } from 'react';
import { BOLD, ITALIC } from './markdownActions';
import { tableFromClipboard } from './pasteRules';
import type { EditHistory } from './useEditHistory';
import type { MarkdownCommands } from './useMarkdownCommands';

export interface MarkdownInput {
  undoWithSelection: () => void;
  redoWithSelection: () => void;
  handlePaste: (event: ClipboardEvent<HTMLTextAreaElement>) => void;
  handleKeyDown: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
}

/** Keyboard shortcuts and the table-aware paste of the markdown text area. */
export function useMarkdownInput(
  history: Pick<EditHistory, 'undo' | 'redo'>,
  commands: Pick<
    MarkdownCommands,
    'restoreSelection' | 'wrapSelection' | 'insertBlock' | 'insertLink'
  >,
): MarkdownInput {
  const { undo, redo } = history;
  const { restoreSelection, wrapSelection, insertBlock, insertLink } = commands;

  const undoWithSelection = useCallback(() => {
    const restored = undo();
    if (restored !== null) restoreSelection(restored.length, restored.length);
  }, [undo, restoreSelection]);

  const redoWithSelection = useCallback(() => {
    const restored = redo();
    if (restored !== null) restoreSelection(restored.length, restored.length);
  }, [redo, restoreSelection]);

  const handlePaste = useCallback(
    (event: ClipboardEvent<HTMLTextAreaElement>) => {
      const table = tableFromClipboard(
        event.clipboardData.getData('text/plain'),
        event.clipboardData.getData('text/html'),
      );
      if (table === null) return;
      event.preventDefault();
      insertBlock(table);
    },
    [insertBlock],
  );

  const handleKeyDown = useCallback(
    (event: KeyboardEvent<HTMLTextAreaElement>) => {
      if (!event.ctrlKey && !event.metaKey) return;
      const key = event.key.toLowerCase();
      let action: (() => void) | null = null;
      if (key === 'z') action = event.shiftKey ? redoWithSelection : undoWithSelection;
      else if (key === 'y') action = redoWithSelection;
      else if (key === 'b')
        action = () => wrapSelection(BOLD.prefix, BOLD.suffix, BOLD.placeholder);
      else if (key === 'i')
        action = () => wrapSelection(ITALIC.prefix, ITALIC.suffix, ITALIC.placeholder);
      else if (key === 'k') action = insertLink;
      if (!action) return;
      // The browser's own undo would bypass this history and its selection.
      event.preventDefault();
      action();
    },
    [undoWithSelection, redoWithSelection, wrapSelection, insertLink],
  );

  return { undoWithSelection, redoWithSelection, handlePaste, handleKeyDown };
}

import { useRef, type ClipboardEvent } from 'react';
import { cn } from '@/components/ui/cn';
import type { MarkdownWrapAction } from './markdownActions';
import { MarkdownToolbar } from './MarkdownToolbar';
import { replaceCodePlaceholder } from './textEdits';
import { useEditHistory } from './useEditHistory';
import { useMarkdownCommands } from './useMarkdownCommands';
import { useMarkdownInput } from './useMarkdownInput';

export interface MarkdownTextareaProps {
  /** The text; the field is controlled and keeps no copy of it. */
  value: string;
  /** Receives the whole new text. */
  onChange: (next: string) => void;
  /** Visible lines. */
  rows?: number;
  placeholder?: string;
  /** Classes of the text area. */
  className?: string;
  autoFocus?: boolean;
  /** A further wrap button after the formula menu (the cloze editor's gap button). */
  customWrapAction?: MarkdownWrapAction;
}

/** The text field of the card editors: markdown toolbar, own undo history, shortcuts, table paste. */
export function MarkdownTextarea({
  value,
  onChange,
  rows = 6,
  placeholder,
  className = '',
  autoFocus = false,
  customWrapAction,
}: MarkdownTextareaProps) {
  const textareaRef = useRef<HTMLTextAreaElement>(null);
  const history = useEditHistory(value, onChange);
  const commands = useMarkdownCommands(textareaRef, value, history.commitCommand);
  const input = useMarkdownInput(history, commands);

  const handlePaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    // A fenced block pasted right after the code button replaces the empty fence it left.
    const pasted = event.clipboardData.getData('text/plain');
    if (commands.applyEdit((text, selection) => replaceCodePlaceholder(text, selection, pasted))) {
      event.preventDefault();
      return;
    }
    input.handlePaste(event);
  };

  return (
    <div className="flex min-w-0 flex-col gap-2">
      <MarkdownToolbar
        canUndo={history.canUndo}
        canRedo={history.canRedo}
        onUndo={input.undoWithSelection}
        onRedo={input.redoWithSelection}
        commands={commands}
        customWrapAction={customWrapAction}
      />
      <textarea
        ref={textareaRef}
        value={value}
        rows={rows}
        placeholder={placeholder}
        autoFocus={autoFocus}
        onChange={(event) => history.commitTyping(event.target.value)}
        onKeyDown={input.handleKeyDown}
        onPaste={handlePaste}
        className={cn(
          'w-full min-w-0 resize-y rounded-xl border bg-background px-3 py-2 text-sm leading-6 outline-none',
          'placeholder:text-muted-foreground focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30',
          className,
        )}
      />
    </div>
  );
}

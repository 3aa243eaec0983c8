import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { BLOCK_MATH, INLINE_MATH } from './markdownActions';
import { keepTextareaFocus, ToolbarButton, ToolbarPanel } from './ToolbarButton';

export interface MathMenuProps {
  wrapSelection: (prefix: string, suffix: string, placeholder: string) => void;
  insertBlock: (block: string) => void;
}

/** The formula button with its two entries: a formula inside the text, or one as its own block. */
export function MathMenu({ wrapSelection, insertBlock }: MathMenuProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const entries = [
    {
      title: t('markdown.mathInline'),
      hint: t('markdown.mathInlineHint'),
      run: () => wrapSelection(INLINE_MATH.prefix, INLINE_MATH.suffix, INLINE_MATH.placeholder),
    },
    {
      title: t('markdown.mathBlock'),
      hint: t('markdown.mathBlockHint'),
      run: () => insertBlock(BLOCK_MATH),
    },
  ];
  return (
    <div className="relative">
      <ToolbarButton label={t('markdown.math')} expanded={open} onClick={() => setOpen(!open)}>
        <span aria-hidden="true" className="text-base leading-none">
          ∑
        </span>
      </ToolbarButton>
      {open && (
        <ToolbarPanel label={t('markdown.math')} className="flex w-64 flex-col gap-1">
          {entries.map((entry) => (
            <button
              key={entry.title}
              type="button"
              onMouseDown={keepTextareaFocus}
              onClick={() => {
                entry.run();
                setOpen(false);
              }}
              className="flex flex-col items-start rounded-lg px-2 py-1.5 text-left hover:bg-muted"
            >
              <span className="text-sm font-semibold">{entry.title}</span>
              <span className="text-xs text-muted-foreground">{entry.hint}</span>
            </button>
          ))}
        </ToolbarPanel>
      )}
    </div>
  );
}

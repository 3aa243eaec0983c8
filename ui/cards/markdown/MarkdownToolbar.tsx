import {
  Bold,
  Braces,
  Italic,
  Link,
  List,
  ListOrdered,
  Quote,
  Redo2,
  Strikethrough,
  Type,
  Undo2,
} from 'lucide-react';
import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import {
  BOLD,
  bulletPrefix,
  CODE_BLOCK,
  ITALIC,
  numberPrefix,
  quotePrefix,
  STRIKE,
  type MarkdownWrapAction,
} from './markdownActions';
import { MathMenu } from './MathMenu';
import { INITIAL_TABLE_SIZE, TableMenu } from './TableMenu';
import { ToolbarButton, ToolbarSeparator } from './ToolbarButton';
import type { MarkdownCommands } from './useMarkdownCommands';

export interface MarkdownToolbarProps {
  canUndo: boolean;
  canRedo: boolean;
  onUndo: () => void;
  onRedo: () => void;
  commands: Pick<
    MarkdownCommands,
    'wrapSelection' | 'prefixLines' | 'insertBlock' | 'insertLink' | 'insertHeading'
  >;
  customWrapAction?: MarkdownWrapAction;
}

export function MarkdownToolbar({
  canUndo,
  canRedo,
  onUndo,
  onRedo,
  commands,
  customWrapAction,
}: MarkdownToolbarProps) {
  const { t } = useI18n();
  const [tableSize, setTableSize] = useState(INITIAL_TABLE_SIZE);
  const { wrapSelection, prefixLines, insertBlock, insertLink, insertHeading } = commands;
  const wrap = (action: Pick<MarkdownWrapAction, 'prefix' | 'suffix' | 'placeholder'>) => () =>
    wrapSelection(action.prefix, action.suffix, action.placeholder);

  return (
    <div role="toolbar" className="flex flex-wrap items-center gap-0.5">
      <ToolbarButton label={t('markdown.undo')} disabled={!canUndo} onClick={onUndo}>
        <Undo2 />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.redo')} disabled={!canRedo} onClick={onRedo}>
        <Redo2 />
      </ToolbarButton>
      <ToolbarSeparator />
      <ToolbarButton label={t('markdown.bold')} onClick={wrap(BOLD)}>
        <Bold />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.italic')} onClick={wrap(ITALIC)}>
        <Italic />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.strike')} onClick={wrap(STRIKE)}>
        <Strikethrough />
      </ToolbarButton>
      <ToolbarSeparator />
      <ToolbarButton label={t('markdown.heading')} onClick={insertHeading}>
        <Type />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.bulletList')} onClick={() => prefixLines(bulletPrefix)}>
        <List />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.orderedList')} onClick={() => prefixLines(numberPrefix)}>
        <ListOrdered />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.quote')} onClick={() => prefixLines(quotePrefix)}>
        <Quote />
      </ToolbarButton>
      <ToolbarSeparator />
      <ToolbarButton label={t('markdown.code')} onClick={wrap(CODE_BLOCK)}>
        <Braces />
      </ToolbarButton>
      <ToolbarButton label={t('markdown.link')} onClick={insertLink}>
        <Link />
      </ToolbarButton>
      <MathMenu wrapSelection={wrapSelection} insertBlock={insertBlock} />
      {customWrapAction && (
        <>
          <ToolbarSeparator />
          <ToolbarButton
            label={customWrapAction.title}
            onClick={wrap(customWrapAction)}
            className="w-auto gap-1 px-2 text-xs"
          >
            <span aria-hidden="true" className="font-mono">
              [...]
            </span>
            {customWrapAction.label}
          </ToolbarButton>
        </>
      )}
      <TableMenu size={tableSize} onSizeChange={setTableSize} insertBlock={insertBlock} />
    </div>
  );
}

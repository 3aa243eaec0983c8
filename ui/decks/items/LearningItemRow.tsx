// One learning item in the deck's list: a plain-text title and subtitle, marks for several cards
// and for images, and in bulk mode a check box.
import { Check, Image as ImageIcon, Layers } from 'lucide-react';
import { memo } from 'react';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { Translate } from '@/i18n/translate';
import { itemHasImages, learningItemSearchText, type LearningItem } from './learningItems';
import { markdownToPlainText } from '@/cards/markdown/plainText';
import { assertNever } from '@/cards/noteTypes';

export interface LearningItemRowProps {
  item: LearningItem;
  /** 0-based position in the visible list. */
  index: number;
  active: boolean;
  bulkActive: boolean;
  checked: boolean;
  onClick: () => void;
}

export function learningItemTitle(item: LearningItem, t: Translate): string {
  const searchText = learningItemSearchText(item);
  if (item.type === 'image-occlusion' && searchText.trim() === '') {
    return t('decks.learningItem.imageOcclusionTitle');
  }
  return markdownToPlainText(searchText) || t('decks.cards.imageQuestion');
}

export function learningItemSubtitle(item: LearningItem, t: Translate): string {
  const count = item.cards.length;
  switch (item.type) {
    case 'cloze':
      return count === 1
        ? t('decks.learningItem.clozeOne')
        : t('decks.learningItem.clozeMany', { count });
    case 'image-occlusion':
      return count === 1
        ? t('decks.learningItem.imageOcclusionOne')
        : t('decks.learningItem.imageOcclusionMany', { count });
    case 'basic':
    case 'typed-recall':
    case 'reverse':
    case 'multiple-choice':
      return markdownToPlainText(item.representative.back) || t('decks.cards.imageAnswer');
    default:
      return assertNever(item.type);
  }
}

export const LearningItemRow = memo(function LearningItemRow({
  item,
  index,
  active,
  bulkActive,
  checked,
  onClick,
}: LearningItemRowProps) {
  const { t } = useI18n();
  return (
    <button
      type="button"
      role="option"
      aria-selected={active}
      tabIndex={-1}
      onClick={onClick}
      className={cn(
        'flex h-full w-full items-center gap-3 rounded-xl border px-3 text-left transition-colors',
        active
          ? 'border-brand/50 bg-brand/10'
          : 'border-transparent hover:border-border hover:bg-muted/60',
      )}
    >
      {bulkActive && (
        <span
          data-testid="bulk-check"
          data-checked={checked}
          className={cn(
            'flex size-4 shrink-0 items-center justify-center rounded border',
            checked ? 'border-brand bg-brand text-white' : 'border-muted-foreground/50',
          )}
        >
          {checked && <Check className="size-3" />}
        </span>
      )}
      <span className="flex size-6 shrink-0 items-center justify-center rounded-lg bg-muted text-xs font-semibold text-muted-foreground tabular-nums">
        {index + 1}
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="flex min-w-0 items-center gap-1.5">
          <span data-testid="row-title" className="truncate text-sm font-medium">
            {learningItemTitle(item, t)}
          </span>
          {item.cards.length > 1 && (
            <Layers data-testid="row-several-cards" className="size-3.5 shrink-0 text-brand" />
          )}
          {itemHasImages(item) && (
            <ImageIcon
              data-testid="row-images"
              className="size-3.5 shrink-0 text-muted-foreground"
            />
          )}
        </span>
        <span className="truncate text-xs text-muted-foreground">
          {learningItemSubtitle(item, t)}
        </span>
      </span>
    </button>
  );
});

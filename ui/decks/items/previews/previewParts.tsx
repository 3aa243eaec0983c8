// The pieces every learning-item preview shares: the scrolling frame with its head, the type
// badge and the labelled boxes.
import { Layers, type LucideIcon } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { TranslationKey } from '@/i18n/translate';
import type { LearningItem } from '../learningItems';
import { LearningItemActions, type LearningItemActionsProps } from './LearningItemActions';

export interface ItemPreviewProps extends LearningItemActionsProps {
  itemNumber: number;
  totalItems: number;
}

export interface LearningItemPreviewProps extends ItemPreviewProps {
  item: LearningItem;
}

/** A choice that starts over whenever the item changes (and, being state, on every mount). */
export function useChoiceForItem<T>(itemId: string, initial: T): [T, (value: T) => void] {
  const [choice, setChoice] = useState({ itemId, value: initial });
  const value = choice.itemId === itemId ? choice.value : initial;
  return [value, (next: T) => setChoice({ itemId, value: next })];
}

export interface PreviewFrameProps extends ItemPreviewProps {
  badge?: ReactNode;
  children: ReactNode;
}

export function PreviewFrame({
  itemNumber,
  totalItems,
  badge,
  children,
  ...actions
}: PreviewFrameProps) {
  const { t } = useI18n();
  return (
    <div
      data-testid="learning-item-preview"
      className="flex h-full min-h-0 flex-col overflow-y-auto p-5"
    >
      <div className="mb-4 flex flex-wrap items-start justify-between gap-3">
        <div className="flex flex-col gap-1.5">
          <span className="text-xs font-semibold tracking-wide text-brand uppercase">
            {t('decks.card.selected')}
          </span>
          <div className="flex flex-wrap items-center gap-2">
            <span className="text-sm text-muted-foreground">
              {t('decks.card.position', { current: itemNumber, total: totalItems })}
            </span>
            {badge}
          </div>
        </div>
        <LearningItemActions {...actions} />
      </div>
      <div className="flex flex-col gap-4">{children}</div>
    </div>
  );
}

export function TypeBadge({ icon: Icon, children }: { icon: LucideIcon; children: ReactNode }) {
  return (
    <span
      data-testid="item-type-badge"
      className="inline-flex items-center gap-1 rounded-full bg-brand/10 px-2 py-0.5 text-xs font-medium text-brand"
    >
      <Icon className="size-3.5" />
      {children}
    </span>
  );
}

export function PreviewBox({
  label,
  hint,
  className,
  children,
}: {
  label: string;
  hint?: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <section className={cn('flex flex-col gap-2 rounded-2xl border bg-card p-4', className)}>
      <div className="flex flex-col gap-0.5">
        <span className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">
          {label}
        </span>
        {hint && <span className="text-xs text-muted-foreground">{hint}</span>}
      </div>
      {children}
    </section>
  );
}

export function VariantButton({
  chosen,
  onClick,
  children,
}: {
  chosen: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-pressed={chosen}
      onClick={onClick}
      className={cn(
        'min-w-9 rounded-lg border px-2.5 py-1 text-sm font-medium tabular-nums transition-colors',
        chosen ? 'border-brand bg-brand text-white' : 'hover:bg-muted',
      )}
    >
      {children}
    </button>
  );
}

export interface VariantsFrameProps extends ItemPreviewProps {
  /** The badge's texts for one card and for several ({{count}}: one per variant). */
  badge: { one: TranslationKey; many: TranslationKey };
  /** What a variant button picks. */
  hint: string;
  /** One button per card, in the order shown. */
  variants: ReadonlyArray<{ key: string; label: ReactNode; chosen: boolean; onChoose: () => void }>;
  /** The chosen card. */
  children: ReactNode;
}

/** The frame of a note with several cards: the count badge and a button per card to show it. */
export function VariantsFrame({ badge, hint, variants, children, ...frame }: VariantsFrameProps) {
  const { t } = useI18n();
  const count = variants.length;
  const badgeText = count === 1 ? t(badge.one) : t(badge.many, { count });
  return (
    <PreviewFrame {...frame} badge={<TypeBadge icon={Layers}>{badgeText}</TypeBadge>}>
      <PreviewBox label={t('decks.learningItem.variants')} hint={hint}>
        <div className="flex flex-wrap gap-1.5">
          {variants.map((variant) => (
            <VariantButton key={variant.key} chosen={variant.chosen} onClick={variant.onChoose}>
              {variant.label}
            </VariantButton>
          ))}
        </div>
      </PreviewBox>
      {children}
    </PreviewFrame>
  );
}

// The masks as cards, newest first, each with its label and hint to type and a delete button.
import { Trash2 } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { OcclusionMask } from '../imageOcclusion';

export interface MaskListProps {
  masks: readonly OcclusionMask[];
  selectedMaskId: string | null;
  onSelect: (id: string) => void;
  onChange: (masks: OcclusionMask[]) => void;
}

export function MaskList({ masks, selectedMaskId, onSelect, onChange }: MaskListProps) {
  const { t } = useI18n();
  if (masks.length === 0) {
    return (
      <p className="rounded-xl border border-dashed p-4 text-center text-sm text-muted-foreground">
        {t('cardEditor.imageOcclusion.noMasks')}
      </p>
    );
  }

  const replace = (id: string, change: Partial<OcclusionMask>) =>
    onChange(masks.map((mask) => (mask.id === id ? { ...mask, ...change } : mask)));
  const remove = (id: string) => onChange(masks.filter((mask) => mask.id !== id));
  const last = masks[masks.length - 1];

  return (
    <ol className="flex flex-col gap-2">
      {masks
        .map((mask, index) => ({ mask, number: index + 1 }))
        .reverse()
        .map(({ mask, number }) => (
          <MaskCard
            key={mask.id}
            mask={mask}
            number={number}
            selected={mask.id === selectedMaskId}
            // A mask just drawn is the last one and selected: its hint is typed next.
            focusHint={mask.id === last.id && mask.id === selectedMaskId}
            onSelect={() => onSelect(mask.id)}
            onLabel={(label) => replace(mask.id, { label })}
            onHint={(hint) => replace(mask.id, { hint })}
            onDelete={() => remove(mask.id)}
          />
        ))}
    </ol>
  );
}

interface MaskCardProps {
  mask: OcclusionMask;
  number: number;
  selected: boolean;
  focusHint: boolean;
  onSelect: () => void;
  onLabel: (label: string) => void;
  onHint: (hint: string) => void;
  onDelete: () => void;
}

function MaskCard(props: MaskCardProps) {
  const { mask, number, selected, focusHint, onSelect, onLabel, onHint, onDelete } = props;
  const { t } = useI18n();
  const hintRef = useRef<HTMLInputElement>(null);
  const deleteLabel = t('cardEditor.imageOcclusion.deleteMask');

  // Only when the card first shows: later selections must not pull the cursor away.
  const focusOnMount = useRef(focusHint);
  useEffect(() => {
    if (focusOnMount.current) hintRef.current?.focus();
  }, []);

  return (
    <li
      data-testid="mask-card"
      aria-current={selected || undefined}
      className={cn(
        'flex flex-col gap-2 rounded-xl border p-2.5',
        selected && 'border-brand/50 bg-brand/10',
      )}
    >
      <div className="flex items-center gap-2">
        <button
          type="button"
          aria-pressed={selected}
          onClick={onSelect}
          className={cn(
            'flex size-7 shrink-0 items-center justify-center rounded-lg border text-xs font-semibold',
            selected ? 'border-brand bg-brand text-brand-foreground' : 'hover:bg-muted',
          )}
        >
          {number}
        </button>
        <input
          type="text"
          value={mask.label}
          placeholder={t('cardEditor.imageOcclusion.maskLabelPlaceholder')}
          onFocus={onSelect}
          onChange={(event) => onLabel(event.target.value)}
          className="h-8 min-w-0 flex-1 rounded-lg border bg-background px-2.5 text-sm outline-none focus:border-brand"
        />
        <Button
          type="button"
          variant="ghost"
          size="icon-sm"
          title={deleteLabel}
          aria-label={deleteLabel}
          onClick={onDelete}
        >
          <Trash2 />
        </Button>
      </div>
      <input
        ref={hintRef}
        type="text"
        value={mask.hint ?? ''}
        placeholder={t('cardEditor.imageOcclusion.hintPlaceholder')}
        onFocus={onSelect}
        onChange={(event) => onHint(event.target.value)}
        className="h-7 min-w-0 rounded-lg border bg-background px-2.5 text-xs outline-none focus:border-brand"
      />
    </li>
  );
}

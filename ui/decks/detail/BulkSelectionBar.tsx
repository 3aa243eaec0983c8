// The count of learning items, and in bulk mode the selection's actions.
import { FolderInput, SquareCheck, Trash2, X } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';

export interface BulkSelectionBarProps {
  active: boolean;
  selectedCount: number;
  visibleCount: number;
  totalCount: number;
  allVisibleSelected: boolean;
  deleting: boolean;
  onStart: () => void;
  onCancel: () => void;
  onToggleAllVisible: () => void;
  onMove: () => void;
  onDelete: () => void;
}

export function BulkSelectionBar({
  active,
  selectedCount,
  visibleCount,
  totalCount,
  allVisibleSelected,
  deleting,
  onStart,
  onCancel,
  onToggleAllVisible,
  onMove,
  onDelete,
}: BulkSelectionBarProps) {
  const { t } = useI18n();

  if (!active) {
    const counts = { visible: visibleCount, total: totalCount };
    return (
      <div className="flex items-center justify-between gap-2">
        <span data-testid="item-count" className="text-xs text-muted-foreground">
          {totalCount === 1
            ? t('decks.bulk.learningItems.countOne', counts)
            : t('decks.bulk.learningItems.countMany', counts)}
        </span>
        <Button variant="outline" size="xs" onClick={onStart}>
          <SquareCheck data-icon="inline-start" />
          {t('decks.bulk.select')}
        </Button>
      </div>
    );
  }

  const nothingSelected = selectedCount === 0;
  return (
    <div className="flex flex-col gap-2 rounded-xl border border-brand/30 bg-brand/10 p-2.5">
      <div className="flex items-center justify-between gap-2">
        <span data-testid="selected-count" className="text-sm font-medium">
          {selectedCount === 1
            ? t('decks.bulk.learningItems.selectedOne', { count: selectedCount })
            : t('decks.bulk.learningItems.selectedMany', { count: selectedCount })}
        </span>
        <Button
          variant="ghost"
          size="icon-xs"
          title={t('decks.bulk.exitSelection')}
          aria-label={t('decks.bulk.exitSelection')}
          disabled={deleting}
          onClick={onCancel}
        >
          <X />
        </Button>
      </div>
      <Button
        variant="outline"
        size="sm"
        className="w-full"
        disabled={deleting || visibleCount === 0}
        onClick={onToggleAllVisible}
      >
        <SquareCheck data-icon="inline-start" />
        {visibleCount > 0 && allVisibleSelected
          ? t('decks.bulk.deselectVisible')
          : t('decks.bulk.selectVisible')}
      </Button>
      <div className="grid grid-cols-2 gap-2">
        <Button variant="outline" size="sm" disabled={deleting || nothingSelected} onClick={onMove}>
          <FolderInput data-icon="inline-start" />
          {t('decks.bulk.move')}
        </Button>
        <Button
          variant="destructive"
          size="sm"
          disabled={deleting || nothingSelected}
          onClick={onDelete}
        >
          <Trash2 data-icon="inline-start" />
          {deleting ? t('decks.bulk.deleting') : t('decks.bulk.delete')}
        </Button>
      </div>
    </div>
  );
}

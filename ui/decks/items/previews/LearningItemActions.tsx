import { FolderInput, Pencil, Trash2 } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';

export interface LearningItemActionsProps {
  onMove: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

export function LearningItemActions({ onMove, onEdit, onDelete }: LearningItemActionsProps) {
  const { t } = useI18n();
  return (
    <div className="flex shrink-0 items-center gap-1.5">
      <Button variant="outline" size="sm" onClick={onMove}>
        <FolderInput data-icon="inline-start" />
        {t('decks.card.move')}
      </Button>
      <Button variant="outline" size="sm" onClick={onEdit}>
        <Pencil data-icon="inline-start" />
        {t('decks.card.edit')}
      </Button>
      <Button
        variant="ghost"
        size="sm"
        onClick={onDelete}
        className="hover:bg-destructive/10 hover:text-destructive"
      >
        <Trash2 data-icon="inline-start" />
        {t('decks.card.delete')}
      </Button>
    </div>
  );
}

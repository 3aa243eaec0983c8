import { Plus } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';

export interface EmptyDeckStateProps {
  onCreateCard: () => void;
}

export function EmptyDeckState({ onCreateCard }: EmptyDeckStateProps) {
  const { t } = useI18n();
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-4 rounded-2xl border border-dashed p-10 text-center">
      <p className="text-muted-foreground">{t('decks.cards.empty')}</p>
      <Button onClick={onCreateCard}>
        <Plus data-icon="inline-start" />
        {t('decks.cards.createFirst')}
      </Button>
    </div>
  );
}

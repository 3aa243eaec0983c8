// The two answers of free practice: see the card again later, or go on.
import { ArrowRight, RotateCcw } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';

export interface PracticeControlsProps {
  onAgain: () => void;
  onNext: () => void;
  vertical?: boolean;
}

export function PracticeControls({ onAgain, onNext, vertical = false }: PracticeControlsProps) {
  const { t } = useI18n();
  return (
    <div className="space-y-3">
      <p className="text-center text-sm text-muted-foreground">
        {t('reviewSession.practice.notScheduled')}
      </p>
      <div
        className={cn(
          'flex gap-2',
          vertical ? 'flex-col' : 'flex-wrap items-center justify-center',
        )}
      >
        <Button variant="outline" size="lg" onClick={onAgain}>
          <RotateCcw data-icon="inline-start" />
          {t('reviewSession.practice.again')}
        </Button>
        <Button size="lg" onClick={onNext}>
          {t('reviewSession.practice.next')}
          <ArrowRight data-icon="inline-end" />
        </Button>
      </div>
    </div>
  );
}

// Shown while the only cards left are learning cards whose next step is minutes away.
import { Clock3, Play, Sparkles } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { formatCountdown } from './timeLabels';

export interface WaitingScreenProps {
  seconds: number;
  onPracticeCard: () => void;
  onPracticeDeck: () => void;
  onBack: () => void;
}

export function WaitingScreen({
  seconds,
  onPracticeCard,
  onPracticeDeck,
  onBack,
}: WaitingScreenProps) {
  const { t } = useI18n();
  return (
    <div className="mx-auto flex max-w-md flex-col items-center gap-4 py-12 text-center">
      <Clock3 className="size-10 text-brand" />
      <h2 className="text-2xl font-semibold">{t('reviewSession.waiting.title')}</h2>
      <p className="text-muted-foreground">{t('reviewSession.waiting.description')}</p>
      <div>
        <p className="text-5xl font-bold tabular-nums" data-testid="waiting-countdown">
          {formatCountdown(seconds)}
        </p>
        <p className="mt-1 text-sm text-muted-foreground">{t('reviewSession.waiting.remaining')}</p>
      </div>
      <div className="flex w-full flex-col gap-2">
        <Button size="lg" onClick={onPracticeCard}>
          <Play data-icon="inline-start" />
          {t('reviewSession.waiting.practiceCard')}
        </Button>
        <Button size="lg" variant="outline" onClick={onPracticeDeck}>
          <Sparkles data-icon="inline-start" />
          {t('reviewSession.practice.start')}
        </Button>
        <Button size="lg" variant="outline" onClick={onBack}>
          {t('reviewSession.exit')}
        </Button>
      </div>
      <p className="text-xs text-muted-foreground">{t('reviewSession.practice.notScheduled')}</p>
    </div>
  );
}

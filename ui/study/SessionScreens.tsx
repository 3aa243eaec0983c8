// The screens of a session without a card to show: its load error, no cards, and the end.
import { ArrowLeft, CircleCheck } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { StudyMode } from './useReviewSession';

function BackButton({ onBack }: { onBack: () => void }) {
  const { t } = useI18n();
  return (
    <Button variant="ghost" onClick={onBack}>
      <ArrowLeft data-icon="inline-start" />
      {t('reviewSession.back')}
    </Button>
  );
}

export function SessionErrorScreen({ error, onBack }: { error: string; onBack: () => void }) {
  return (
    <div className="mx-auto max-w-2xl space-y-4 py-8">
      <BackButton onBack={onBack} />
      <p
        role="alert"
        className="rounded-2xl border border-destructive/40 bg-destructive/10 p-4 text-destructive"
      >
        {error}
      </p>
    </div>
  );
}

function Centred({ title, text, children }: { title: string; text: string; children: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-3 py-10 text-center">
      <CircleCheck className="size-12 text-brand" />
      <h2 className="text-2xl font-semibold">{title}</h2>
      <p className="text-muted-foreground">{text}</p>
      <div className="mt-2 flex flex-wrap justify-center gap-2">{children}</div>
    </div>
  );
}

export interface SessionEmptyScreenProps {
  mode: StudyMode;
  onBack: () => void;
  onPractice: () => void;
  onBackToScheduled: () => void;
}

export function SessionEmptyScreen({
  mode,
  onBack,
  onPractice,
  onBackToScheduled,
}: SessionEmptyScreenProps) {
  const { t } = useI18n();
  return (
    <div className="mx-auto max-w-2xl py-8">
      <BackButton onBack={onBack} />
      {mode === 'scheduled' ? (
        <Centred title={t('reviewSession.allDone')} text={t('reviewSession.noDue')}>
          <Button size="lg" onClick={onPractice}>
            {t('reviewSession.practice.start')}
          </Button>
        </Centred>
      ) : (
        <Centred
          title={t('reviewSession.practice.emptyTitle')}
          text={t('reviewSession.practice.empty')}
        >
          <Button size="lg" variant="outline" onClick={onBackToScheduled}>
            {t('reviewSession.practice.back')}
          </Button>
        </Centred>
      )}
    </div>
  );
}

export interface SessionCompleteScreenProps {
  mode: StudyMode;
  total: number;
  onBack: () => void;
  onPractice: () => void;
  onRestart: () => void;
  onBackToScheduled: () => void;
}

export function SessionCompleteScreen({
  mode,
  total,
  onBack,
  onPractice,
  onRestart,
  onBackToScheduled,
}: SessionCompleteScreenProps) {
  const { t } = useI18n();
  const text =
    mode === 'practice'
      ? total === 1
        ? t('reviewSession.practice.completedOne')
        : t('reviewSession.practice.completedMany', { count: total })
      : total === 1
        ? t('reviewSession.processedOne')
        : t('reviewSession.processedMany', { count: total });
  return (
    <div className="mx-auto max-w-2xl py-8">
      <Centred title={t('reviewSession.completed')} text={text}>
        {mode === 'scheduled' ? (
          <Button size="lg" onClick={onPractice}>
            {t('reviewSession.practice.start')}
          </Button>
        ) : (
          <>
            <Button size="lg" onClick={onRestart}>
              {t('reviewSession.practice.restart')}
            </Button>
            <Button size="lg" variant="outline" onClick={onBackToScheduled}>
              {t('reviewSession.practice.back')}
            </Button>
          </>
        )}
        <Button size="lg" variant="outline" onClick={onBack}>
          {t('reviewSession.backToDeck')}
        </Button>
      </Centred>
    </div>
  );
}

// The deck's name, description and counts, with back, study, practice and create.
import { ArrowLeft, BookOpen, Play, Plus, Zap } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck } from '../model';

export interface DeckDetailHeaderProps {
  deck: Deck;
  learningItemCount: number;
  cardCount: number;
  loading: boolean;
  onBack: () => void;
  onStartStudy: () => void;
  onStartPractice: () => void;
  onCreateCard: () => void;
}

export function DeckDetailHeader({
  deck,
  learningItemCount,
  cardCount,
  loading,
  onBack,
  onStartStudy,
  onStartPractice,
  onCreateCard,
}: DeckDetailHeaderProps) {
  const { t } = useI18n();
  const studyDisabled = loading || cardCount === 0;
  return (
    <header className="flex flex-col gap-4">
      <Button variant="ghost" size="sm" className="self-start" onClick={onBack}>
        <ArrowLeft data-icon="inline-start" />
        {t('decks.detail.back')}
      </Button>
      <div className="flex flex-wrap items-center justify-between gap-4">
        <div className="flex min-w-0 items-start gap-4">
          <span className="flex size-12 shrink-0 items-center justify-center rounded-2xl bg-brand/15 text-brand">
            <BookOpen className="size-6" />
          </span>
          <div className="flex min-w-0 flex-col gap-1">
            <span className="text-xs font-semibold tracking-wide text-brand uppercase">
              {t('decks.detail.label')}
            </span>
            <TruncatedText as="h1" text={deck.name} className="text-2xl font-semibold" />
            <p className="text-sm text-muted-foreground">
              {deck.description || t('decks.noDescription')}
            </p>
            <p data-testid="deck-counts" className="text-sm text-muted-foreground">
              {learningItemCount === 1
                ? t('decks.detail.learningContentOne')
                : t('decks.detail.learningContentMany', { count: learningItemCount })}
              {' · '}
              {cardCount === 1
                ? t('decks.detail.studyCardOne')
                : t('decks.detail.studyCardMany', { count: cardCount })}
            </p>
          </div>
        </div>
        <div className="flex flex-wrap gap-2">
          <Button disabled={studyDisabled} onClick={onStartStudy}>
            <Play data-icon="inline-start" />
            {t('decks.detail.startStudy')}
          </Button>
          <Button variant="outline" disabled={studyDisabled} onClick={onStartPractice}>
            <Zap data-icon="inline-start" />
            {t('reviewSession.practice.start')}
          </Button>
          <Button variant="outline" onClick={onCreateCard}>
            <Plus data-icon="inline-start" />
            {t('decks.detail.newCard')}
          </Button>
        </div>
      </div>
    </header>
  );
}

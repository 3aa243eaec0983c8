import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { StudySession } from '@/study/StudySession';
import { DashboardView } from './DashboardView';
import type { DeckSummary } from './learningOverview';
import { useLearningOverview } from './useLearningOverview';

export interface DashboardPageProps {
  onOpenLearn: () => void;
  onOpenDecks: () => void;
}

/** The overview section: today's figures, the nearest decks and the week's activity. */
export function DashboardPage({ onOpenLearn, onOpenDecks }: DashboardPageProps) {
  const { t } = useI18n();
  // The overview stays loaded (and reloads on saved ratings) while a session runs on top.
  const { overview, loading, error } = useLearningOverview(t('dashboard.error'));
  const [studyDeck, setStudyDeck] = useState<DeckSummary | null>(null);

  if (studyDeck) {
    // A deck tile studies that one deck, scheduled.
    return <StudySession deck={studyDeck} onBack={() => setStudyDeck(null)} />;
  }
  // A reload (a rating, the clock) keeps the figures shown until the new ones are there.
  if (loading && !overview) {
    return <p className="p-8 text-sm text-muted-foreground">{t('dashboard.loading')}</p>;
  }
  if (!overview || error) {
    return (
      <div className="p-8">
        <div
          role="alert"
          className="rounded-2xl border border-danger/40 bg-danger/10 p-4 text-sm text-danger"
        >
          {error ?? t('dashboard.error')}
        </div>
      </div>
    );
  }
  return (
    <DashboardView
      overview={overview}
      onOpenLearn={onOpenLearn}
      onOpenDecks={onOpenDecks}
      onStudyDeck={setStudyDeck}
    />
  );
}

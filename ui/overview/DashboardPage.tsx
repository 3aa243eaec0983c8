import { useState } from 'react';
import { onDemand, OnDemandPart } from '@/components/ui/onDemand';
import { useFirstScreenPainted } from '@/data/firstScreen';
import { useI18n } from '@/i18n/I18nProvider';
import { DashboardView } from './DashboardView';
import type { DeckSummary } from './learningOverview';
import { useLearningOverview } from './useLearningOverview';

// A session (its card views, markdown and KaTeX) is loaded when a deck tile is first studied.
const studySession = onDemand(() =>
  import('@/study/StudySession').then((module) => module.StudySession),
);

export interface DashboardPageProps {
  onOpenLearn: () => void;
  onOpenDecks: () => void;
}

/** The overview section: today's figures, the nearest decks and the week's activity. */
export function DashboardPage({ onOpenLearn, onOpenDecks }: DashboardPageProps) {
  const { t } = useI18n();
  const [studyDeck, setStudyDeck] = useState<DeckSummary | null>(null);
  // The overview stays loaded while a session runs on top, and reloads once the session ends
  // when ratings or edits changed it meanwhile.
  const { overview, loading, error } = useLearningOverview(
    t('dashboard.error'),
    studyDeck !== null,
  );

  // The start's first screen for a returning user: painted once the figures (or the error) show.
  useFirstScreenPainted(overview !== null || !loading);

  if (studyDeck) {
    // A deck tile studies that one deck, scheduled.
    return (
      <OnDemandPart
        part={studySession}
        props={{ deck: studyDeck, onBack: () => setStudyDeck(null) }}
      />
    );
  }
  // A reload (a rating, the clock) keeps the figures shown until the new ones are there.
  if (loading && !overview) {
    return <p className="text-sm text-muted-foreground">{t('dashboard.loading')}</p>;
  }
  if (!overview || error) {
    return (
      <div>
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

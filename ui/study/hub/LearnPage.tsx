import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { useLearningOverview } from '@/overview/useLearningOverview';
import { StudySession } from '@/study/StudySession';
import { LearningHub } from './LearningHub';
import type { LearningSessionStart } from './learningAreas';
import { useLearningHubData } from './useLearningHubData';

/** The learn section: the learning hub, or the session started from it. */
export function LearnPage() {
  const { t } = useI18n();
  const [start, setStart] = useState<LearningSessionStart | null>(null);
  // Not reloaded after each rating of the session on top; it reloads when the session ends.
  const overview = useLearningOverview(t('learning.page.error'), start !== null);
  const hub = useLearningHubData();

  if (start) {
    return (
      <StudySession
        deck={start.deck}
        selectedDeckIds={start.deckIds}
        deckNamesById={start.deckNamesById}
        sessionTitle={start.subjectName}
        initialMode={start.mode}
        onBack={() => {
          setStart(null);
          void overview.refresh();
        }}
      />
    );
  }
  // A reload (a rating, the clock) keeps the hub, with its mode and search, on screen.
  if ((overview.loading && !overview.overview) || hub.loading) {
    return <p className="p-8 text-sm text-muted-foreground">{t('learning.page.loading')}</p>;
  }
  if (!overview.overview || overview.error || !hub.preferences) {
    return (
      <div className="p-8">
        <div
          role="alert"
          className="rounded-2xl border border-destructive/40 bg-destructive/10 p-4 text-sm text-destructive"
        >
          {overview.error ?? t('learning.page.error')}
        </div>
      </div>
    );
  }
  return (
    <div className="flex flex-col">
      {hub.error && (
        <p role="alert" className="mx-8 mt-6 text-sm text-destructive">
          {t('learning.hub.saveError')}
        </p>
      )}
      <LearningHub
        decks={overview.overview.decks}
        subjects={hub.subjects}
        preferences={hub.preferences}
        onUpdatePreferences={hub.updatePreferences}
        onStart={setStart}
      />
    </div>
  );
}

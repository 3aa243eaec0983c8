import { useI18n } from '@/i18n/I18nProvider';
import {
  DeckHealthCard,
  ForecastCard,
  ProblemCardsCard,
  RatingDistributionCard,
} from './DetailCards';
import { StatusBanner, SummaryTiles } from './StatusCards';
import { useStatistics } from './useStatistics';

/** The statistics section: status, totals, forecast, ratings, problem cards and deck health. */
export function StatisticsPage({ onOpenLearn }: { onOpenLearn: () => void }) {
  const { t } = useI18n();
  const { overview, insights, loading, error } = useStatistics();

  let content;
  // A reload (a rating, the clock) keeps the figures shown until the new ones are there.
  if (loading && !(overview && insights)) {
    content = <p className="text-sm text-muted-foreground">{t('statistics.page.loading')}</p>;
  } else if (error || !overview || !insights) {
    content = (
      <div
        role="alert"
        className="rounded-2xl border border-destructive/40 bg-destructive/10 p-4 text-sm text-destructive"
      >
        {error ?? t('statistics.page.noData')}
      </div>
    );
  } else {
    content = (
      <div className="flex flex-col gap-5">
        <StatusBanner insights={insights} onOpenLearn={onOpenLearn} />
        <SummaryTiles overview={overview} />
        <div className="grid gap-5 xl:grid-cols-[1.35fr_minmax(280px,0.65fr)]">
          <ForecastCard forecast={insights.forecast} />
          <RatingDistributionCard ratings={overview.ratings} />
        </div>
        <div className="grid gap-5 xl:grid-cols-2">
          <ProblemCardsCard problemCards={insights.problemCards} onOpenLearn={onOpenLearn} />
          <DeckHealthCard decks={overview.decks} />
        </div>
      </div>
    );
  }
  return (
    <section data-section="statistics" className="p-8">
      {content}
    </section>
  );
}

// The top of the statistics screen: the status banner and the four summary tiles.
import {
  Brain,
  CircleCheck,
  Flame,
  Layers,
  Play,
  Repeat2,
  Target,
  TriangleAlert,
  type LucideIcon,
} from 'lucide-react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { PanelCard } from './PanelCard';
import type { StatisticsInsights, StatisticsOverview } from './statisticsQueries';

export function StatusBanner({
  insights,
  onOpenLearn,
}: {
  insights: StatisticsInsights;
  onOpenLearn: () => void;
}) {
  const { t } = useI18n();
  const problems = insights.problemCards.length;
  const due = insights.dueCards;
  let title: string;
  let description: string;
  if (problems > 0) {
    title =
      problems === 1
        ? t('statistics.status.problemOne')
        : t('statistics.status.problemMany', { count: problems });
    description = t('statistics.status.problemDescription');
  } else if (due > 0) {
    title =
      due === 1 ? t('statistics.status.dueOne') : t('statistics.status.dueMany', { count: due });
    description = t('statistics.status.dueDescription');
  } else {
    title = t('statistics.status.goodTitle');
    description = t('statistics.status.goodDescription');
  }
  const Icon = problems > 0 ? TriangleAlert : Brain;
  const figures: Array<[LucideIcon, number, string]> = [
    [Brain, insights.reviewedCards, t('statistics.status.reviewedCards')],
    [TriangleAlert, problems, t('statistics.status.problemCards')],
    [Target, due, t('statistics.status.dueNow')],
  ];
  return (
    <PanelCard slot="status-banner" className="p-5">
      <div className="flex items-start gap-4">
        <span
          className={cn(
            'grid size-10 shrink-0 place-items-center rounded-xl',
            problems > 0 ? 'bg-warning/15 text-warning' : 'bg-brand/15 text-brand',
          )}
        >
          <Icon className="size-5" />
        </span>
        <div className="min-w-0 flex-1">
          <p className="text-xs font-medium text-muted-foreground uppercase">
            {t('statistics.status.label')}
          </p>
          <h2 data-slot="status-title" className="text-lg font-semibold">
            {title}
          </h2>
          <p className="text-sm text-muted-foreground">{description}</p>
        </div>
        {(problems > 0 || due > 0) && (
          <Button size="sm" onClick={onOpenLearn}>
            <Play data-icon="inline-start" />
            {t('statistics.status.studyNow')}
          </Button>
        )}
      </div>
      <div className="mt-4 grid grid-cols-3 gap-3">
        {figures.map(([FigureIcon, value, label]) => (
          <div key={label} data-slot="status-figure" className="flex items-center gap-2">
            <FigureIcon className="size-4 text-muted-foreground" />
            <span className="text-base font-semibold">{value}</span>
            <span className="text-xs text-muted-foreground">{label}</span>
          </div>
        ))}
      </div>
    </PanelCard>
  );
}

interface Tile {
  title: string;
  value: string;
  detail: string;
  icon: LucideIcon;
  tone: string;
}

export function SummaryTiles({ overview }: { overview: StatisticsOverview }) {
  const { t } = useI18n();
  const tiles: Tile[] = [
    {
      title: t('statistics.summary.reviews'),
      value: String(overview.totalReviews),
      detail:
        overview.totalCards === 1
          ? t('statistics.summary.cardsOne')
          : t('statistics.summary.cardsMany', { count: overview.totalCards }),
      icon: Repeat2,
      tone: 'bg-brand/15 text-brand',
    },
    {
      title: t('statistics.summary.accuracy'),
      value: `${overview.accuracy} %`,
      detail: t('statistics.summary.goodEasy'),
      icon: CircleCheck,
      tone: 'bg-success/15 text-success',
    },
    {
      title: t('statistics.summary.streak'),
      value:
        overview.currentStreak === 1
          ? t('statistics.summary.dayOne')
          : t('statistics.summary.dayMany', { count: overview.currentStreak }),
      detail: t('statistics.summary.record', { count: overview.longestStreak }),
      icon: Flame,
      tone: 'bg-warning/15 text-warning',
    },
    {
      title: t('statistics.summary.library'),
      value: String(overview.totalCards),
      detail:
        overview.totalDecks === 1
          ? t('statistics.summary.decksOne')
          : t('statistics.summary.decksMany', { count: overview.totalDecks }),
      icon: Layers,
      tone: 'bg-info/15 text-info',
    },
  ];
  return (
    // Four in a row only where the page is wide enough for each label on a line or two: the
    // sidebar and the right panel take their share of a 1280-pixel window.
    <div className="grid grid-cols-2 gap-4 2xl:grid-cols-4">
      {tiles.map((tile) => (
        <PanelCard key={tile.title} slot="summary-tile" className="flex items-center gap-3">
          <span className={cn('grid size-10 shrink-0 place-items-center rounded-xl', tile.tone)}>
            <tile.icon className="size-5" />
          </span>
          <div className="min-w-0">
            <div data-slot="tile-value" className="text-xl font-semibold">
              {tile.value}
            </div>
            <div
              data-slot="tile-line"
              className="text-xs hyphens-auto text-muted-foreground [overflow-wrap:break-word]"
            >
              {`${tile.title} · ${tile.detail}`}
            </div>
          </div>
        </PanelCard>
      ))}
    </div>
  );
}

// The lower cards of the statistics screen: forecast, ratings, problem cards and deck health.
import { Play, TriangleAlert } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import { countText } from '@/i18n/plural';
import { cardSideText } from './cardText';
import {
  busiestDay,
  deckStatus,
  forecastBarHeight,
  ratingShares,
  type DeckStatus,
  type ForecastDay,
  type ProblemCard,
  type RatingCounts,
} from './figures';
import { PanelCard } from './PanelCard';
import type { DeckPerformance } from './statisticsQueries';

function CardHeader({
  title,
  subtitle,
  aside,
}: {
  title: string;
  subtitle: string;
  aside?: ReactNode;
}) {
  return (
    <div className="mb-4 flex items-start justify-between gap-3">
      <div>
        <h2 className="text-base font-semibold">{title}</h2>
        <p className="text-xs text-muted-foreground">{subtitle}</p>
      </div>
      {aside}
    </div>
  );
}

export function ForecastCard({ forecast }: { forecast: ForecastDay[] }) {
  const { t } = useI18n();
  const sum = forecast.reduce((total, day) => total + day.count, 0);
  const largest = Math.max(1, ...forecast.map((day) => day.count));
  const busiest = busiestDay(forecast);
  let footer = t('statistics.forecast.empty');
  if (busiest) {
    footer =
      busiest.count === 1
        ? t('statistics.forecast.busiestOne', { day: busiest.label })
        : t('statistics.forecast.busiestMany', { day: busiest.label, count: busiest.count });
  }
  return (
    <PanelCard slot="forecast" className="p-5">
      <CardHeader
        title={t('statistics.forecast.title')}
        subtitle={t('statistics.forecast.subtitle')}
        aside={
          <span data-slot="forecast-sum" className="text-sm font-semibold">
            {sum}{' '}
            <span className="font-normal text-muted-foreground">
              {t('statistics.forecast.planned')}
            </span>
          </span>
        }
      />
      <div className="grid grid-cols-7 gap-2">
        {forecast.map((day) => (
          <div key={day.key} data-slot="forecast-day" className="flex flex-col items-center gap-1">
            <span className="text-xs font-medium">{day.count}</span>
            <div className="flex h-[105px] w-full items-end justify-center">
              <div
                data-slot="forecast-bar"
                className="w-6 rounded-md bg-brand"
                style={{ height: `${forecastBarHeight(day.count, largest)}px` }}
              />
            </div>
            <span className="text-xs text-muted-foreground">{day.label}</span>
          </div>
        ))}
      </div>
      <p data-slot="forecast-footer" className="mt-3 text-xs text-muted-foreground">
        {footer}
      </p>
    </PanelCard>
  );
}

export function RatingDistributionCard({ ratings }: { ratings: RatingCounts }) {
  const { t } = useI18n();
  const total = ratings.again + ratings.hard + ratings.good + ratings.easy;
  const shares = ratingShares(ratings);
  const hardEnd = shares.again + shares.hard;
  const goodEnd = hardEnd + shares.good;
  const ring =
    total === 0
      ? 'var(--success)'
      : `conic-gradient(var(--danger) 0% ${shares.again}%, var(--warning) ${shares.again}% ${hardEnd}%, var(--brand) ${hardEnd}% ${goodEnd}%, var(--success) ${goodEnd}% 100%)`;
  const rows: Array<[keyof RatingCounts, string, string]> = [
    ['again', t('statistics.ratings.again'), 'bg-danger'],
    ['hard', t('statistics.ratings.hard'), 'bg-warning'],
    ['good', t('statistics.ratings.good'), 'bg-brand'],
    ['easy', t('statistics.ratings.easy'), 'bg-success'],
  ];
  return (
    <PanelCard slot="ratings" className="p-5">
      <CardHeader
        title={t('statistics.ratings.title')}
        subtitle={t('statistics.ratings.subtitle')}
      />
      {/* The legend goes below the ring where the card is too narrow for both in a row. */}
      <div className="flex flex-wrap items-center gap-5">
        <div
          data-slot="rating-ring"
          className="grid size-28 shrink-0 place-items-center rounded-full"
          style={{ background: ring }}
        >
          <div className="grid size-20 place-content-center rounded-full bg-card text-center">
            <span className="text-lg font-semibold">{total}</span>
            <span className="text-[10px] text-muted-foreground">
              {t('statistics.ratings.reviews')}
            </span>
          </div>
        </div>
        <div className="flex min-w-40 flex-1 flex-col gap-2">
          {rows.map(([name, label, dot]) => (
            <div key={name} data-slot="rating-row" className="flex items-center gap-2 text-sm">
              <span className={cn('size-2 rounded-full', dot)} />
              <span className="flex-1">{label}</span>
              <span className="font-medium">{ratings[name]}</span>
              <span className="w-10 text-right text-muted-foreground">{shares[name]}%</span>
            </div>
          ))}
        </div>
      </div>
    </PanelCard>
  );
}

const SHOWN_PROBLEMS = 4;

export function ProblemCardsCard({
  problemCards,
  onOpenLearn,
}: {
  problemCards: ProblemCard[];
  onOpenLearn: () => void;
}) {
  const { t } = useI18n();
  const count = problemCards.length;
  return (
    <PanelCard slot="problem-cards" className="p-5">
      <CardHeader
        title={t('statistics.problems.title')}
        subtitle={t('statistics.problems.subtitle')}
        aside={
          count > 0 && (
            <div className="flex items-center gap-2">
              <span
                data-slot="problem-chip"
                className="rounded-full bg-warning/15 px-2 py-0.5 text-xs font-semibold text-warning"
              >
                {count}
              </span>
              <Button variant="outline" size="sm" onClick={onOpenLearn}>
                <Play data-icon="inline-start" />
                {t('statistics.problems.train')}
              </Button>
            </div>
          )
        }
      />
      {count === 0 ? (
        <p className="text-sm text-muted-foreground">{t('statistics.problems.empty')}</p>
      ) : (
        <div className="flex flex-col gap-2">
          {problemCards.slice(0, SHOWN_PROBLEMS).map((card) => (
            <div key={card.id} data-slot="problem-row" className="flex items-center gap-3">
              <span className="grid size-8 shrink-0 place-items-center rounded-lg bg-warning/15 text-warning">
                <TriangleAlert className="size-4" />
              </span>
              <div className="min-w-0 flex-1">
                <TruncatedText
                  as="div"
                  text={cardSideText(card.front, t)}
                  className="text-sm font-medium"
                />
                <TruncatedText
                  as="div"
                  text={card.deckName}
                  className="text-xs text-muted-foreground"
                />
              </div>
              <div className="text-right">
                <div className="text-sm font-semibold">{card.retrievability}%</div>
                <div className="text-[10px] text-muted-foreground">
                  {t('statistics.problems.recall')}
                </div>
              </div>
              <div className="text-right">
                <div className="text-sm font-semibold">{card.errors}</div>
                <div className="text-[10px] text-muted-foreground">
                  {t('statistics.problems.lapses')}
                </div>
              </div>
            </div>
          ))}
        </div>
      )}
    </PanelCard>
  );
}

const STATUS_STYLE: Record<DeckStatus, string> = {
  new: 'bg-info/15 text-info',
  stable: 'bg-success/15 text-success',
  okay: 'bg-brand/15 text-brand',
  attention: 'bg-warning/15 text-warning',
};

const SHOWN_DECKS = 4;

export function DeckHealthCard({ decks }: { decks: DeckPerformance[] }) {
  const { t } = useI18n();
  const statusLabel: Record<DeckStatus, string> = {
    new: t('statistics.deckHealth.new'),
    stable: t('statistics.deckHealth.stable'),
    okay: t('statistics.deckHealth.okay'),
    attention: t('statistics.deckHealth.attention'),
  };
  return (
    <PanelCard slot="deck-health" className="p-5">
      <CardHeader
        title={t('statistics.deckHealth.title')}
        subtitle={t('statistics.deckHealth.subtitle')}
      />
      <div className="flex flex-col gap-3">
        {decks.slice(0, SHOWN_DECKS).map((deck) => {
          const status = deckStatus(deck);
          return (
            <div key={deck.id} data-slot="deck-row" className="flex items-center gap-3">
              <div className="min-w-0 flex-1">
                <TruncatedText
                  as="div"
                  lines={2}
                  text={deck.name}
                  className="text-sm font-medium"
                />
                <div className="text-xs text-muted-foreground">
                  {deck.cardCount === 1
                    ? t('statistics.deckHealth.cardsOne', {
                        reviews: countText(t, 'common.count.review', deck.reviewCount),
                      })
                    : t('statistics.deckHealth.cardsMany', {
                        cards: deck.cardCount,
                        reviews: countText(t, 'common.count.review', deck.reviewCount),
                      })}
                </div>
              </div>
              <div className="text-right">
                <div className="text-sm font-semibold">{deck.accuracy}%</div>
                <div className="text-[10px] text-muted-foreground">
                  {t('statistics.deckHealth.accuracy')}
                </div>
              </div>
              <div className="text-right">
                <div className="text-sm font-semibold">{deck.dueCount}</div>
                <div className="text-[10px] text-muted-foreground">
                  {t('statistics.deckHealth.due')}
                </div>
              </div>
              <span
                data-slot="deck-status"
                data-status={status}
                className={cn('rounded-full px-2 py-0.5 text-xs font-medium', STATUS_STYLE[status])}
              >
                {statusLabel[status]}
              </span>
            </div>
          );
        })}
      </div>
    </PanelCard>
  );
}

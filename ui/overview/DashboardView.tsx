import { ArrowRight, Brain, CircleCheck, Flame, Plus, Target, type LucideIcon } from 'lucide-react';
import type { CSSProperties, ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { Progress } from '@/components/ui/progress';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import { countText } from '@/i18n/plural';
import { DeckCover } from '@/decks/DeckCoverImage';
import {
  computeGoalPercent,
  type ActivityDay,
  type DeckSummary,
  type LearningOverview,
} from './learningOverview';

interface DashboardViewProps {
  overview: LearningOverview;
  onOpenLearn: () => void;
  onOpenDecks: () => void;
  onStudyDeck: (deck: DeckSummary) => void;
}

/** The four blocks of a loaded overview. */
export function DashboardView({
  overview,
  onOpenLearn,
  onOpenDecks,
  onStudyDeck,
}: DashboardViewProps) {
  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-8">
      <QuickActions
        dueCards={overview.dueCards}
        onOpenLearn={onOpenLearn}
        onOpenDecks={onOpenDecks}
      />
      <TodayBlock overview={overview} />
      <DecksBlock decks={overview.decks} onOpenDecks={onOpenDecks} onStudyDeck={onStudyDeck} />
      <ActivityBlock days={overview.activity} />
    </div>
  );
}

const CONTINUE_STYLE: CSSProperties = {
  background: 'linear-gradient(110deg, rgba(111,55,190,.72), rgba(75,43,132,.62))',
};
const ADD_STYLE: CSSProperties = {
  background: 'linear-gradient(110deg, rgba(67,65,190,.74), rgba(40,62,145,.65))',
};

function QuickActions({
  dueCards,
  onOpenLearn,
  onOpenDecks,
}: {
  dueCards: number;
  onOpenLearn: () => void;
  onOpenDecks: () => void;
}) {
  const { t } = useI18n();
  return (
    <div className="grid gap-4 md:grid-cols-2">
      <QuickAction
        icon={Brain}
        style={CONTINUE_STYLE}
        title={t('dashboard.quick.continue')}
        subtitle={
          dueCards > 0
            ? dueCards === 1
              ? t('dashboard.quick.waitingOne')
              : t('dashboard.quick.waitingMany', { count: dueCards })
            : t('dashboard.quick.noneDue')
        }
        onClick={onOpenLearn}
      />
      <QuickAction
        icon={Plus}
        style={ADD_STYLE}
        title={t('dashboard.quick.addContent')}
        subtitle={t('dashboard.quick.createContent')}
        onClick={onOpenDecks}
      />
    </div>
  );
}

function QuickAction({
  icon: Icon,
  style,
  title,
  subtitle,
  onClick,
}: {
  icon: LucideIcon;
  style: CSSProperties;
  title: string;
  subtitle: string;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      onClick={onClick}
      style={style}
      // The neutral shadow only on the light theme, as on the panel cards.
      className={cn(
        'group flex items-center gap-4 rounded-3xl border border-white/10 p-6 text-left text-white',
        'shadow-lg transition hover:brightness-110 dark:shadow-none focus-visible:ring-3 focus-visible:ring-ring/40 focus-visible:outline-none',
      )}
    >
      <span className="grid size-12 shrink-0 place-items-center rounded-2xl bg-white/15">
        <Icon className="size-6" aria-hidden="true" />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block text-lg font-semibold">{title}</span>
        <span className="block text-sm text-white/80">{subtitle}</span>
      </span>
      <ArrowRight className="size-5 transition group-hover:translate-x-1" aria-hidden="true" />
    </button>
  );
}

const TILE_COLOURS = {
  brand: 'bg-brand/15 text-brand',
  info: 'bg-info/15 text-info',
  success: 'bg-success/15 text-success',
  warning: 'bg-warning/15 text-warning',
} as const;

function TodayBlock({ overview }: { overview: LearningOverview }) {
  const { t } = useI18n();
  const { dueCards, reviewedToday, accuracy, streakDays, dailyGoal } = overview;
  const goalPercent = computeGoalPercent(reviewedToday, dailyGoal);
  return (
    <section className="flex flex-col gap-4">
      <h2 className="text-xl font-semibold tracking-tight">{t('dashboard.today.title')}</h2>
      <div className="grid gap-4 md:grid-cols-2 2xl:grid-cols-4">
        <FigureTile
          colour="brand"
          icon={Brain}
          label={t('dashboard.today.dueCards')}
          value={String(dueCards)}
          description={dueCards === 0 ? t('dashboard.today.allDone') : t('dashboard.today.ready')}
        />
        <FigureTile
          colour="info"
          icon={CircleCheck}
          label={t('dashboard.today.learned')}
          value={String(reviewedToday)}
          description={t('dashboard.today.goalPercent', { count: goalPercent })}
        />
        <FigureTile
          colour="success"
          icon={Target}
          label={t('dashboard.today.accuracy')}
          value={`${accuracy} %`}
          description={t('dashboard.today.goodEasy')}
        />
        <FigureTile
          colour="warning"
          icon={Flame}
          label={t('dashboard.today.streak')}
          value={
            streakDays === 1
              ? t('dashboard.today.oneDay')
              : t('dashboard.today.days', { count: streakDays })
          }
          description={
            streakDays > 0 ? t('dashboard.today.keepGoing') : t('dashboard.today.startToday')
          }
        />
      </div>
      <div data-slot="daily-goal" className="rounded-3xl border bg-card/70 p-5">
        <div className="mb-3 flex items-start justify-between gap-4">
          <div>
            <h3 className="font-semibold">{t('dashboard.today.dailyGoal')}</h3>
            <p className="text-sm text-muted-foreground">
              {reviewedToday >= dailyGoal
                ? t('dashboard.today.goalReached')
                : t('dashboard.today.everyReview')}
            </p>
          </div>
          <div className="text-right">
            <p className="text-lg font-semibold">{`${goalPercent} %`}</p>
            <p className="text-xs text-muted-foreground">
              {`${reviewedToday} / ${countText(t, 'common.count.card', dailyGoal)}`}
            </p>
          </div>
        </div>
        <Progress
          value={goalPercent}
          aria-label={t('dashboard.today.dailyGoal')}
          className="[&_[data-slot=progress-indicator]]:bg-brand [&_[data-slot=progress-track]]:h-2"
        />
      </div>
    </section>
  );
}

function FigureTile({
  colour,
  icon: Icon,
  label,
  value,
  description,
}: {
  colour: keyof typeof TILE_COLOURS;
  icon: LucideIcon;
  label: string;
  value: string;
  description: string;
}) {
  return (
    <div data-slot="figure-tile" className="flex flex-col gap-3 rounded-3xl border bg-card/70 p-5">
      <div className="flex items-center gap-3">
        <span className={cn('grid size-9 place-items-center rounded-xl', TILE_COLOURS[colour])}>
          <Icon className="size-5" aria-hidden="true" />
        </span>
        <span className="text-sm text-muted-foreground">{label}</span>
      </div>
      <p className="text-3xl font-semibold tracking-tight">{value}</p>
      <p className="text-sm text-muted-foreground">{description}</p>
    </div>
  );
}

function SectionHeading({
  title,
  subtitle,
  action,
}: {
  title: string;
  subtitle: string;
  action?: ReactNode;
}) {
  return (
    <div className="flex items-end justify-between gap-4">
      <div>
        <h2 className="text-xl font-semibold tracking-tight">{title}</h2>
        <p className="text-sm text-muted-foreground">{subtitle}</p>
      </div>
      {action}
    </div>
  );
}

const SHOWN_DECKS = 4;

function DecksBlock({
  decks,
  onOpenDecks,
  onStudyDeck,
}: {
  decks: readonly DeckSummary[];
  onOpenDecks: () => void;
  onStudyDeck: (deck: DeckSummary) => void;
}) {
  const { t } = useI18n();
  return (
    <section className="flex flex-col gap-4">
      <SectionHeading
        title={t('dashboard.decks.title')}
        subtitle={t('dashboard.decks.subtitle')}
        action={
          <Button variant="ghost" size="sm" onClick={onOpenDecks}>
            {t('dashboard.decks.showAll')}
          </Button>
        }
      />
      {decks.length === 0 ? (
        <div className="flex flex-col items-center gap-3 rounded-3xl border border-dashed p-8 text-center">
          <p className="text-sm text-muted-foreground">{t('dashboard.decks.empty')}</p>
          <Button onClick={onOpenDecks}>
            <Plus data-icon="inline-start" aria-hidden="true" />
            {t('dashboard.decks.createFirst')}
          </Button>
        </div>
      ) : (
        <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-4">
          {decks.slice(0, SHOWN_DECKS).map((deck) => (
            <DeckTile key={deck.id} deck={deck} onClick={() => onStudyDeck(deck)} />
          ))}
        </div>
      )}
    </section>
  );
}

function DeckTile({ deck, onClick }: { deck: DeckSummary; onClick: () => void }) {
  const { t } = useI18n();
  const due = deck.dueCount > 0;
  return (
    <button
      type="button"
      data-slot="deck-tile"
      onClick={onClick}
      className={cn(
        'group flex flex-col overflow-hidden rounded-3xl border bg-card/70 text-left transition',
        'hover:border-brand/50 focus-visible:ring-3 focus-visible:ring-ring/40 focus-visible:outline-none',
      )}
    >
      <div className="grid h-28 place-items-center bg-muted/60">
        <DeckCover deck={deck} iconClassName="size-8 text-muted-foreground" />
      </div>
      <div className="flex flex-1 flex-col gap-2 p-4">
        <div className="flex items-center gap-2">
          <TruncatedText text={deck.name} className="flex-1 font-semibold" />
          {due && (
            <span className="shrink-0 rounded-full bg-brand/15 px-2 py-0.5 text-xs font-medium text-brand">
              {`${deck.dueCount} ${t('common.due')}`}
            </span>
          )}
        </div>
        <span className="text-sm text-muted-foreground">
          {countText(t, 'common.count.card', deck.cardCount)}
        </span>
        <span className="mt-auto flex items-center justify-between pt-2 text-sm font-medium">
          {due ? t('dashboard.decks.ready') : t('dashboard.decks.done')}
          <ArrowRight className="size-4 transition group-hover:translate-x-1" aria-hidden="true" />
        </span>
      </div>
    </button>
  );
}

const CHART_HEIGHT = 100;

/** The height of a day's bar: 5 px without reviews, else at least 15 px, the busiest day 100. */
export function activityBarHeight(reviews: number, max: number): number {
  if (reviews <= 0) return 5;
  return Math.max(15, (reviews / Math.max(1, max)) * CHART_HEIGHT);
}

function ActivityBlock({ days }: { days: readonly ActivityDay[] }) {
  const { t } = useI18n();
  const max = Math.max(1, ...days.map((day) => day.reviews));
  return (
    <section className="flex flex-col gap-4 rounded-3xl border bg-card/70 p-5">
      <SectionHeading
        title={t('dashboard.activity.title')}
        subtitle={t('dashboard.activity.subtitle')}
      />
      <div className="flex items-end justify-between gap-2">
        {days.map((day) => (
          <div
            key={day.key}
            data-slot="activity-day"
            className="flex flex-1 flex-col items-center gap-2"
          >
            <span className="text-xs text-muted-foreground">{day.reviews}</span>
            <div className="flex items-end" style={{ height: CHART_HEIGHT }}>
              <div
                data-slot="activity-bar"
                className="w-7 rounded-t-lg bg-brand"
                style={{ height: activityBarHeight(day.reviews, max) }}
              />
            </div>
            <span className="text-xs font-medium">{day.label}</span>
          </div>
        ))}
      </div>
    </section>
  );
}

import { ArrowRight } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import { cardSideText } from './cardText';
import { dueDotClass, formatDueIn } from './dueLabels';
import { PanelCard } from './PanelCard';
import { StudyCalendarCard } from './StudyCalendarCard';
import { useUpcomingCards } from './usePanelData';
import { WeeklyProgressCard } from './WeeklyProgressCard';

/**
 * The workspace's right column: the weekly chart, the cards due next and the calendar. Sized by
 * the column alone (size and layout containment), so that its figures changing after a rating
 * lay out and repaint the panel only, not the study session beside it.
 */
export function RightPanel({ onOpenLearn }: { onOpenLearn: () => void }) {
  return (
    <aside
      data-slot="right-panel"
      className="flex h-full flex-col gap-4 overflow-y-auto bg-sidebar/75 p-4 backdrop-blur contain-size contain-layout"
    >
      <WeeklyProgressCard />
      <NextDueCard onOpenLearn={onOpenLearn} />
      <StudyCalendarCard />
    </aside>
  );
}

function NextDueCard({ onOpenLearn }: { onOpenLearn: () => void }) {
  const { t } = useI18n();
  const { cards, loading, now } = useUpcomingCards();
  return (
    <PanelCard slot="next-due">
      <div className="mb-3 flex items-center justify-between">
        <h2 className="text-sm font-semibold">{t('right.nextDue')}</h2>
        {!loading && (
          <span data-slot="next-due-count" className="text-xs text-muted-foreground">
            {cards.length}
          </span>
        )}
      </div>
      {loading ? (
        <p className="text-xs text-muted-foreground">{t('right.loading')}</p>
      ) : cards.length === 0 ? (
        <div className="rounded-xl border border-dashed p-4 text-center text-xs">
          <p className="font-medium">{t('right.allDone')}</p>
          <p className="text-muted-foreground">{t('right.noneWaiting')}</p>
        </div>
      ) : (
        <div className="flex flex-col gap-1.5">
          {cards.map((card) => (
            <button
              key={card.id}
              type="button"
              data-slot="next-due-card"
              onClick={onOpenLearn}
              className={cn(
                'flex w-full items-center gap-2.5 rounded-xl px-2 py-1.5 text-left hover:bg-muted/60',
              )}
            >
              {/* Dot and text against the same time, which moves on as they change. */}
              <span
                data-slot="due-dot"
                className={cn('size-2 shrink-0 rounded-full', dueDotClass(card.dueAt, now))}
              />
              <span className="min-w-0 flex-1">
                <TruncatedText
                  text={card.deckName}
                  className="block text-[11px] text-muted-foreground"
                />
                <span className="line-clamp-1 text-xs font-medium">
                  {cardSideText(card.front, t)}
                </span>
              </span>
              <span data-slot="due-in" className="shrink-0 text-[11px] text-muted-foreground">
                {formatDueIn(card.dueAt, now, t)}
              </span>
            </button>
          ))}
          <Button variant="ghost" size="sm" className="mt-1 self-start" onClick={onOpenLearn}>
            {t('right.showAll')}
            <ArrowRight data-icon="inline-end" />
          </Button>
        </div>
      )}
    </PanelCard>
  );
}

import { ChevronLeft, ChevronRight, Flame } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { toLocalDateKey } from '@/data/reviewDays';
import { PanelCard } from './PanelCard';
import { useStudyCalendar } from './usePanelData';

/** German in both languages. */
export const WEEKDAY_HEADER = ['Mo', 'Di', 'Mi', 'Do', 'Fr', 'Sa', 'So'] as const;

function monthTitle(year: number, monthIndex: number, language: string): string {
  const text = new Intl.DateTimeFormat(language === 'en' ? 'en-US' : 'de-DE', {
    month: 'long',
    year: 'numeric',
  }).format(new Date(year, monthIndex, 1));
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** One month with the study days and the current streak. */
export function StudyCalendarCard() {
  const { t, language } = useI18n();
  const reviewsText = (count: number) =>
    count === 1 ? t('calendar.reviewsOne') : t('calendar.reviewsMany', { count });
  const calendar = useStudyCalendar();
  const todayKey = toLocalDateKey(calendar.today);

  return (
    <PanelCard slot="study-calendar">
      <div className="mb-3 flex items-start justify-between gap-2">
        <div>
          <h2 className="text-sm font-semibold">{t('calendar.title')}</h2>
          <p data-slot="calendar-month" className="text-xs text-muted-foreground">
            {monthTitle(calendar.year, calendar.monthIndex, language)}
          </p>
        </div>
        <div className="flex items-center gap-1">
          {!calendar.isCurrentMonth && (
            <Button variant="outline" size="xs" onClick={calendar.goToToday}>
              {t('calendar.today')}
            </Button>
          )}
          <Button
            variant="ghost"
            size="icon-xs"
            aria-label={t('calendar.previousMonth')}
            onClick={() => calendar.changeMonth(-1)}
          >
            <ChevronLeft />
          </Button>
          <Button
            variant="ghost"
            size="icon-xs"
            aria-label={t('calendar.nextMonth')}
            onClick={() => calendar.changeMonth(1)}
          >
            <ChevronRight />
          </Button>
        </div>
      </div>
      <div
        data-slot="calendar-grid"
        className={cn(
          'grid grid-cols-7 gap-1 text-center text-xs',
          calendar.loading && 'opacity-50',
        )}
      >
        {WEEKDAY_HEADER.map((name) => (
          <div key={name} className="pb-1 text-[10px] font-medium text-muted-foreground">
            {name}
          </div>
        ))}
        {calendar.cells.map((day, index) => {
          if (day === null) return <div key={`blank-${index}`} data-slot="calendar-blank" />;
          const key = toLocalDateKey(new Date(calendar.year, calendar.monthIndex, day));
          const activity = calendar.activityMap.get(key);
          const streak = calendar.streakDates.has(key);
          const today = key === todayKey;
          return (
            <div
              key={key}
              data-date={key}
              data-streak={streak || undefined}
              data-today={today || undefined}
              title={activity ? reviewsText(activity.reviews) : undefined}
              className="relative grid aspect-square place-items-center"
            >
              <span
                className={cn(
                  'relative grid size-8 place-items-center rounded-full',
                  streak &&
                    'bg-brand/20 font-bold ring-1 ring-brand shadow-[0_0_12px_var(--brand)]',
                  !streak && today && 'bg-brand text-white',
                )}
              >
                {day}
                {!streak && !today && activity && (
                  <span
                    data-slot="calendar-dot"
                    className="absolute bottom-0.5 size-1 rounded-full bg-brand"
                  />
                )}
              </span>
              {streak && (
                <Flame
                  data-slot="calendar-flame"
                  className="absolute -top-0.5 -right-0.5 size-3 text-warning"
                />
              )}
            </div>
          );
        })}
      </div>
      <div className="mt-3 flex items-center gap-4 text-[11px] text-muted-foreground">
        <span className="flex items-center gap-1.5">
          <span className="size-2 rounded-full bg-brand" />
          {t('calendar.studyDay')}
        </span>
        <span className="flex items-center gap-1.5">
          <Flame className="size-3 text-warning" />
          {t('calendar.currentStreak')}
        </span>
      </div>
    </PanelCard>
  );
}

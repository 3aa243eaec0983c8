// The four ratings of the shown card, each with the due time it would give.
import { cn } from '@/components/ui/cn';
import type { TranslationKey } from '@/i18n/de';
import { useI18n } from '@/i18n/I18nProvider';
import type { DuePreview, ReviewRating } from './scheduling';
import { formatDueIn } from './timeLabels';

export const RATING_BUTTON_STYLES: Readonly<
  Record<ReviewRating, { titleKey: TranslationKey; className: string }>
> = Object.freeze({
  1: {
    titleKey: 'reviewSession.rating.again',
    className: 'border-red-700 bg-red-600 hover:bg-red-700',
  },
  2: {
    titleKey: 'reviewSession.rating.hard',
    className: 'border-amber-700 bg-amber-600 hover:bg-amber-700',
  },
  3: {
    titleKey: 'reviewSession.rating.good',
    className: 'border-violet-700 bg-violet-600 hover:bg-violet-700',
  },
  4: {
    titleKey: 'reviewSession.rating.easy',
    className: 'border-emerald-700 bg-emerald-600 hover:bg-emerald-700',
  },
});

export interface RatingButtonsProps {
  previews: readonly DuePreview[];
  saving: boolean;
  error: string | null;
  onRate: (rating: ReviewRating) => void;
  layout?: 'horizontal' | 'vertical';
  compact?: boolean;
}

export function RatingButtons({
  previews,
  saving,
  error,
  onRate,
  layout = 'horizontal',
  compact = false,
}: RatingButtonsProps) {
  const { t, locale } = useI18n();
  const vertical = layout === 'vertical';
  return (
    <div className="space-y-3">
      <p className={cn('text-sm text-muted-foreground', vertical ? 'text-left' : 'text-center')}>
        {t('reviewSession.rating.prompt')}
      </p>
      <div className={cn('grid gap-2', vertical ? 'grid-cols-1' : 'grid-cols-2 md:grid-cols-4')}>
        {previews.map((preview) => {
          const style = RATING_BUTTON_STYLES[preview.rating];
          return (
            <button
              key={preview.rating}
              type="button"
              disabled={saving}
              onClick={() => onRate(preview.rating)}
              className={cn(
                'rounded-2xl border text-white transition-all hover:-translate-y-0.5',
                'disabled:pointer-events-none disabled:opacity-50',
                vertical ? 'flex items-center justify-between gap-3 text-left' : 'flex flex-col',
                compact ? 'px-3 py-2' : 'px-4 py-3',
                style.className,
              )}
            >
              <span className="font-semibold">{t(style.titleKey)}</span>
              <span className="text-xs text-white/80">{formatDueIn(preview.due, locale)}</span>
            </button>
          );
        })}
      </div>
      {error && <p className="text-center text-sm text-destructive">{error}</p>}
    </div>
  );
}

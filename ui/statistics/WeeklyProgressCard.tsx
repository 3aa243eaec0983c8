import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import {
  AXIS_TICKS,
  buildAreaPath,
  buildLinePath,
  CHART_HEIGHT,
  CHART_WIDTH,
  latestAccuracyDay,
  toChartPoints,
} from './chartGeometry';
import { PanelCard } from './PanelCard';
import { useWeeklyProgress } from './usePanelData';

const STROKE = 'rgb(139 92 246)';
/** The box of both the drawing and its label column: one height for both. */
const PLOT_BOX = 'absolute bottom-0 h-24';

/** Accuracy per day over the last seven days. */
export function WeeklyProgressCard() {
  const { t } = useI18n();
  const { data, loading } = useWeeklyProgress();
  const points = toChartPoints(data);
  const line = buildLinePath(points);
  const area = buildAreaPath(points, line);
  const latest = latestAccuracyDay(data);

  return (
    <PanelCard slot="weekly-progress">
      <div className="mb-3 flex items-start justify-between gap-2">
        <div>
          <h2 className="text-sm font-semibold">{t('progress.title')}</h2>
          <p className="text-xs text-muted-foreground">{t('progress.subtitle')}</p>
        </div>
        {latest && (
          <span
            data-slot="progress-badge"
            className={cn('rounded-full bg-brand/15 px-2 py-0.5 text-xs font-semibold text-brand')}
          >
            {latest.accuracy} %
          </span>
        )}
      </div>
      {loading ? (
        <div className="grid h-32 place-items-center text-xs text-muted-foreground">
          {t('progress.loading')}
        </div>
      ) : points.length === 0 ? (
        <div className="grid h-32 place-content-center gap-1 text-center text-xs">
          <p className="font-medium">{t('progress.noData')}</p>
          <p className="text-muted-foreground">{t('progress.emptyHint')}</p>
        </div>
      ) : (
        <div className="relative h-28">
          {/* The labels share the drawing's box, so each one's centre is its line's height. */}
          <div
            data-slot="progress-axis"
            className={cn(
              PLOT_BOX,
              'left-0 w-[12%] text-[10px] leading-none text-muted-foreground',
            )}
          >
            {AXIS_TICKS.map((tick) => (
              <span
                key={tick.label}
                data-slot="progress-axis-label"
                className="absolute left-0 -translate-y-1/2"
                style={{ top: `${tick.topPercent}%` }}
              >
                {tick.label}
              </span>
            ))}
          </div>
          <svg
            data-slot="progress-chart"
            className={cn(PLOT_BOX, 'right-0 w-[88%]')}
            viewBox={`0 0 ${CHART_WIDTH} ${CHART_HEIGHT}`}
            preserveAspectRatio="none"
          >
            <defs>
              <linearGradient id="korvan-learn-progress-fill" x1="0" y1="0" x2="0" y2="1">
                <stop offset="0%" stopColor={STROKE} stopOpacity={0.32} />
                <stop offset="100%" stopColor={STROKE} stopOpacity={0} />
              </linearGradient>
            </defs>
            {AXIS_TICKS.map(({ y }) => (
              <line
                key={y}
                data-slot="progress-grid-line"
                x1={0}
                x2={CHART_WIDTH}
                y1={y}
                y2={y}
                stroke="currentColor"
                strokeOpacity={0.07}
                strokeWidth={1}
              />
            ))}
            {area && (
              <path data-slot="progress-area" d={area} fill="url(#korvan-learn-progress-fill)" />
            )}
            {line && (
              <path
                data-slot="progress-line"
                d={line}
                fill="none"
                stroke={STROKE}
                strokeWidth={3}
                strokeLinecap="round"
                strokeLinejoin="round"
              />
            )}
            {points.map((point) => (
              <circle
                key={point.x}
                cx={point.x}
                cy={point.y}
                r={3.5}
                fill="rgb(167 139 250)"
                stroke="rgb(30 25 50)"
                strokeWidth={2}
              />
            ))}
          </svg>
        </div>
      )}
      {!loading && points.length > 0 && (
        <div className="mt-1 ml-[12%] grid grid-cols-7 text-center text-[10px]">
          {data.map((day) => (
            <div key={day.key} data-slot="progress-day">
              <div className="text-muted-foreground">{day.label}</div>
              <div className="font-medium">{day.reviews > 0 ? `${day.reviews}×` : '–'}</div>
            </div>
          ))}
        </div>
      )}
    </PanelCard>
  );
}

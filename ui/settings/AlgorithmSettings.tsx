import { Brain } from 'lucide-react';
import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { SettingsBadge, SettingsCard } from './SettingsCard';
import type { SettingsSectionProps } from './LearningSettings';

/** Differences below this are the slider's rounding, not a change. */
const RETENTION_EPSILON = 0.0001;

const toPercent = (retention: number) => Math.round(retention * 100);

/** The target retention: a slider in percent, saved when it is let go. */
export function AlgorithmSettings({ settings, onUpdate }: Omit<SettingsSectionProps, 'saving'>) {
  const { t } = useI18n();
  const retention = settings.requestRetention;
  const [shown, setShown] = useState({ retention, percent: toPercent(retention) });
  if (shown.retention !== retention) setShown({ retention, percent: toPercent(retention) });

  const commit = () => {
    const next = shown.percent / 100;
    if (Math.abs(next - retention) < RETENTION_EPSILON) return;
    // The failure shows in the page's error box.
    onUpdate({ requestRetention: next }).catch(() => undefined);
  };

  return (
    <SettingsCard
      icon={Brain}
      title={t('settings.algorithm.title')}
      subtitle={t('settings.algorithm.subtitle')}
    >
      <div className="flex items-start justify-between gap-4">
        <div className="min-w-0">
          <div className="flex items-center gap-2">
            <label htmlFor="settings-retention" className="text-sm font-medium">
              {t('settings.algorithm.retention')}
            </label>
            <SettingsBadge>{t('settings.algorithm.fsrsActive')}</SettingsBadge>
          </div>
          <p className="text-sm text-muted-foreground">{t('settings.algorithm.description')}</p>
        </div>
        <output
          htmlFor="settings-retention"
          className="text-3xl font-semibold tabular-nums"
        >{`${shown.percent} %`}</output>
      </div>
      <input
        id="settings-retention"
        type="range"
        min={70}
        max={99}
        step={1}
        value={shown.percent}
        onChange={(event) => setShown({ retention, percent: Number(event.target.value) })}
        onPointerUp={commit}
        onKeyUp={commit}
        onBlur={commit}
        className="mt-4 w-full accent-[var(--brand)]"
      />
      <div className="mt-1 flex justify-between text-xs text-muted-foreground">
        <span>{t('settings.algorithm.fewerReviews')}</span>
        <span>{t('settings.algorithm.higherConfidence')}</span>
      </div>
      <p className="mt-3 text-xs text-muted-foreground">{t('settings.algorithm.applied')}</p>
    </SettingsCard>
  );
}

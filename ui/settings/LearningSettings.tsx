import { Minus, Plus, Target } from 'lucide-react';
import { useState, type KeyboardEvent } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { clampDailyGoal, parseDailyGoal } from './dailyGoal';
import { SettingRow, SettingsCard } from './SettingsCard';
import type { AppSettings } from './settings';

export interface SettingsSectionProps {
  settings: Readonly<AppSettings>;
  saving: boolean;
  onUpdate: (change: Partial<AppSettings>) => Promise<void>;
}

/** The daily goal: typed and committed when the input is left, or stepped by five. */
export function LearningSettings({ settings, saving, onUpdate }: SettingsSectionProps) {
  const { t } = useI18n();
  const goal = settings.dailyGoal;
  // The input's text, put back to the goal whenever the goal changes.
  const [draft, setDraft] = useState({ goal, text: String(goal) });
  if (draft.goal !== goal) setDraft({ goal, text: String(goal) });

  const commitGoal = (next: number) => {
    const clamped = clampDailyGoal(next);
    setDraft({ goal, text: String(clamped) });
    // The failure shows in the page's error box.
    if (clamped !== goal) onUpdate({ dailyGoal: clamped }).catch(() => undefined);
  };

  const commitText = () => {
    const parsed = parseDailyGoal(draft.text);
    if (parsed === null) {
      setDraft({ goal, text: String(goal) });
      return;
    }
    commitGoal(parsed);
  };

  const leaveOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') event.currentTarget.blur();
  };

  return (
    <SettingsCard
      icon={Target}
      title={t('settings.learning.title')}
      subtitle={t('settings.learning.subtitle')}
    >
      <SettingRow
        title={t('settings.learning.dailyGoal')}
        description={t('settings.learning.dailyGoalDescription')}
        controlId="settings-daily-goal"
      >
        <div className="flex items-center gap-2">
          <Button
            variant="outline"
            size="icon"
            aria-label="-5"
            disabled={saving}
            onClick={() => commitGoal(goal - 5)}
          >
            <Minus />
          </Button>
          <div className="relative">
            <input
              id="settings-daily-goal"
              type="number"
              min={1}
              max={500}
              value={draft.text}
              disabled={saving}
              onChange={(event) => setDraft({ goal, text: event.target.value })}
              onBlur={commitText}
              onKeyDown={leaveOnEnter}
              className="h-9 w-32 rounded-xl border bg-background/55 pr-14 pl-3 text-sm tabular-nums outline-none focus:border-brand disabled:opacity-60"
            />
            <span className="pointer-events-none absolute top-1/2 right-3 -translate-y-1/2 text-xs text-muted-foreground">
              {t('settings.learning.cards')}
            </span>
          </div>
          <Button
            variant="outline"
            size="icon"
            aria-label="+5"
            disabled={saving}
            onClick={() => commitGoal(goal + 5)}
          >
            <Plus />
          </Button>
        </div>
      </SettingRow>
    </SettingsCard>
  );
}

import { Moon, Palette, Sun } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { normalizeLanguage, SUPPORTED_LANGUAGE_DEFINITIONS } from '@/i18n/languages';
import { SettingRow, SettingsCard } from './SettingsCard';
import type { SettingsSectionProps } from './LearningSettings';
import type { SettingsLanguage, Theme } from './settings';

const THEME_BUTTONS = [
  { theme: 'light', icon: Sun, label: 'settings.appearance.light' },
  { theme: 'dark', icon: Moon, label: 'settings.appearance.dark' },
] as const satisfies ReadonlyArray<{ theme: Theme; icon: unknown; label: string }>;

/** Language and theme; each choice is saved at once. */
export function AppearanceSettings({ settings, saving, onUpdate }: SettingsSectionProps) {
  const { t } = useI18n();
  // The failure shows in the page's error box.
  const update = (change: Parameters<typeof onUpdate>[0]) =>
    onUpdate(change).catch(() => undefined);

  return (
    <SettingsCard
      icon={Palette}
      title={t('settings.appearance.title')}
      subtitle={t('settings.appearance.subtitle')}
    >
      <div className="grid gap-5">
        <SettingRow
          title={t('settings.appearance.language')}
          description={t('settings.appearance.languageDescription')}
          controlId="settings-language"
        >
          <select
            id="settings-language"
            value={normalizeLanguage(settings.language)}
            disabled={saving}
            onChange={(event) => update({ language: event.target.value as SettingsLanguage })}
            className="h-9 min-w-40 rounded-xl border bg-background/55 px-3 text-sm outline-none focus:border-brand disabled:opacity-60"
          >
            {SUPPORTED_LANGUAGE_DEFINITIONS.map((definition) => (
              <option key={definition.code} value={definition.code}>
                {definition.nativeName}
              </option>
            ))}
          </select>
        </SettingRow>
        <SettingRow
          title={t('settings.appearance.theme')}
          description={t('settings.appearance.themeDescription')}
        >
          <div className="flex gap-2">
            {THEME_BUTTONS.map(({ theme, icon: Icon, label }) => (
              <Button
                key={theme}
                variant={settings.theme === theme ? 'default' : 'outline'}
                aria-pressed={settings.theme === theme}
                disabled={saving}
                onClick={() => update({ theme })}
              >
                <Icon data-icon="inline-start" />
                {t(label)}
              </Button>
            ))}
          </div>
        </SettingRow>
      </div>
    </SettingsCard>
  );
}

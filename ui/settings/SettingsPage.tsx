import { useI18n } from '@/i18n/I18nProvider';
import { AlgorithmSettings } from './AlgorithmSettings';
import { AppearanceSettings } from './AppearanceSettings';
import { LearningSettings } from './LearningSettings';
import { StorageSettings } from './StorageSettings';
import { TransferSettings } from './TransferSettings';
import { useSettingsScreen } from './useSettingsScreen';

function ErrorBox({ children }: { children: string }) {
  return (
    <div
      role="alert"
      className="rounded-2xl border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm text-destructive"
    >
      {children}
    </div>
  );
}

/** The settings section: every change is saved at once, there is no save button. */
export function SettingsPage() {
  const { t } = useI18n();
  const { settings, loading, saving, error, updateSettings } = useSettingsScreen();

  if (loading) {
    return <p className="text-sm text-muted-foreground">{t('settings.page.loading')}</p>;
  }
  if (settings === null) {
    return (
      <div>
        <ErrorBox>{error ?? t('settings.page.loadError')}</ErrorBox>
      </div>
    );
  }
  return (
    <div className="mx-auto flex w-full max-w-[1100px] flex-col gap-5">
      {error && <ErrorBox>{error}</ErrorBox>}
      <LearningSettings settings={settings} saving={saving} onUpdate={updateSettings} />
      <AlgorithmSettings settings={settings} onUpdate={updateSettings} />
      <AppearanceSettings settings={settings} saving={saving} onUpdate={updateSettings} />
      <StorageSettings />
      <TransferSettings />
      <p className="text-right text-xs text-muted-foreground">
        {t(saving ? 'settings.page.saving' : 'settings.page.autoSave')}
      </p>
    </div>
  );
}

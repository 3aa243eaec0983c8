import { useCallback, useEffect, useState } from 'react';
import { withWriteFailureReason } from '@/data/writeFailure';
import { useI18n } from '@/i18n/I18nProvider';
import { getCachedSettings, loadSettings, saveSettings, type AppSettings } from './settings';
import { useSettings } from './useSettings';

export interface SettingsScreenState {
  /** The settings as last loaded or saved anywhere; null until the screen's first load. */
  settings: Readonly<AppSettings> | null;
  loading: boolean;
  saving: boolean;
  error: string | null;
  /** Saves the fields given; fails (after showing the error) when the save fails. */
  updateSettings: (change: Partial<AppSettings>) => Promise<void>;
}

/**
 * The settings screen's state. It shows the shared settings record, so a change made in the
 * sidebar shows here at once, and every save starts from the cached record with only the
 * changed fields replaced: a theme switched elsewhere is never written back as it was.
 */
export function useSettingsScreen(): SettingsScreenState {
  const { t, language } = useI18n();
  const current = useSettings();
  const [loaded, setLoaded] = useState(false);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [loadingFor, setLoadingFor] = useState(language);

  // Loads again whenever the language (and with it the translate function) changes.
  if (loadingFor !== language) {
    setLoadingFor(language);
    setLoading(true);
    setError(null);
  }

  useEffect(() => {
    let active = true;
    loadSettings()
      .then(
        () => {
          if (active) setLoaded(true);
        },
        (failure: unknown) => {
          console.error(failure);
          if (active) setError(t('settings.errors.load'));
        },
      )
      .finally(() => {
        if (active) setLoading(false);
      });
    return () => {
      active = false;
    };
  }, [t]);

  const updateSettings = useCallback(
    async (change: Partial<AppSettings>) => {
      setSaving(true);
      setError(null);
      try {
        await saveSettings({ ...getCachedSettings(), ...change });
      } catch (failure) {
        console.error(failure);
        setError(withWriteFailureReason(t('settings.errors.save'), failure, t));
        throw failure;
      } finally {
        setSaving(false);
      }
    },
    [t],
  );

  return { settings: loaded ? current : null, loading, saving, error, updateSettings };
}

import { useCallback, useEffect, useRef, useState } from 'react';
import type { StorageLayout } from '@/data/storageLayout';
import { useI18n } from '@/i18n/I18nProvider';
import { localizeBackendText } from '@/i18n/backendMessages';
import { revealItemInDir } from '@/platform/opener';
import { reloadWindow } from './reloadWindow';
import {
  changeStorageLocation,
  loadStorageLocations,
  restoreDefaultStorageLocation,
  type StorageDialogTexts,
  type StorageFlowResult,
} from './storageFlows';

const COPIED_MARK_MS = 1500;

export type StorageAction = 'change' | 'restore';

export interface StorageSettingsState {
  /** The layout in force with its paths as displayed; null until loaded. */
  locations: StorageLayout | null;
  copiedPath: string | null;
  openingPath: string | null;
  action: StorageAction | null;
  error: string | null;
  copyPath: (path: string) => Promise<void>;
  showInExplorer: (path: string) => Promise<void>;
  changeStorage: () => Promise<void>;
  restoreStorage: () => Promise<void>;
}

export function useStorageSettings(): StorageSettingsState {
  const { t, language } = useI18n();
  const [locations, setLocations] = useState<StorageLayout | null>(null);
  const [copiedPath, setCopiedPath] = useState<string | null>(null);
  const [openingPath, setOpeningPath] = useState<string | null>(null);
  const [action, setAction] = useState<StorageAction | null>(null);
  const [error, setError] = useState<string | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    let active = true;
    // Until they load the section keeps showing its loading text.
    loadStorageLocations().then(
      (loaded) => {
        if (active) setLocations(loaded);
      },
      (failure: unknown) => {
        console.error('[KORVAN Dedod] Storage locations could not be loaded:', failure);
      },
    );
    return () => {
      active = false;
      clearTimeout(copiedTimer.current);
    };
  }, []);

  const copyPath = useCallback(async (path: string) => {
    await navigator.clipboard.writeText(path);
    setCopiedPath(path);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopiedPath(null), COPIED_MARK_MS);
  }, []);

  const showInExplorer = useCallback(
    async (path: string) => {
      setOpeningPath(path);
      setError(null);
      try {
        await revealItemInDir([path]);
      } catch (failure) {
        console.error(failure);
        setError(t('settings.errors.openExplorer'));
      } finally {
        setOpeningPath(null);
      }
    },
    [t],
  );

  const runFlow = useCallback(
    async (
      kind: StorageAction,
      flow: (texts: StorageDialogTexts) => Promise<StorageFlowResult>,
      failureLog: string,
      fallback: string,
    ) => {
      setAction(kind);
      setError(null);
      try {
        const result = await flow({
          integrityFailed: t('settings.storageDialog.integrity'),
          chooseTitle: t('settings.storageDialog.chooseTitle'),
          changeTitle: t('settings.storageDialog.changeTitle'),
          changeConfirm: (path) => t('settings.storageDialog.changeConfirm', { path }),
          restoreTitle: t('settings.storageDialog.restoreTitle'),
          restoreConfirm: t('settings.storageDialog.restoreConfirm'),
        });
        if (result.status === 'migrated') {
          try {
            setLocations(await loadStorageLocations());
          } catch (failure) {
            console.error('[KORVAN Dedod] Storage locations could not be loaded:', failure);
          }
          reloadWindow();
        }
      } catch (failure) {
        console.error(failureLog, failure);
        // The storage flows carry the backend's German text as the message.
        setError(
          failure instanceof Error ? localizeBackendText(language, failure.message) : fallback,
        );
      } finally {
        setAction(null);
      }
    },
    [t, language],
  );

  const changeStorage = useCallback(
    () =>
      runFlow(
        'change',
        changeStorageLocation,
        '[KORVAN Dedod] Storage location could not be changed:',
        t('settings.errors.changeStorage'),
      ),
    [runFlow, t],
  );

  const restoreStorage = useCallback(
    () =>
      runFlow(
        'restore',
        restoreDefaultStorageLocation,
        '[KORVAN Dedod] Default storage location could not be restored:',
        t('settings.errors.restoreStorage'),
      ),
    [runFlow, t],
  );

  return {
    locations,
    copiedPath,
    openingPath,
    action,
    error,
    copyPath,
    showInExplorer,
    changeStorage,
    restoreStorage,
  };
}

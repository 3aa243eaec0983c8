import { useSyncExternalStore } from 'react';
import { settingsSnapshot, subscribeToSettings, type AppSettings } from './settings';

/**
 * The settings as last loaded or saved, for every component that shows them; it re-renders on
 * each load and save, wherever it happened.
 */
export function useSettings(): Readonly<AppSettings> {
  return useSyncExternalStore(subscribeToSettings, settingsSnapshot);
}

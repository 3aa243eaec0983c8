// While a restore or a storage move replaces the collection's files, nothing else may write to
// it: the page's connection is closed, and whatever another screen wrote meanwhile (a card
// transfer, say) would be reopened on the old files and then overwritten. Those screens read
// this flag and wait.
import { useSyncExternalStore } from 'react';

let holders = 0;
const listeners = new Set<() => void>();

function announce(): void {
  for (const listener of listeners) listener();
}

/** True while a restore or storage move is under way. */
export function isCollectionBusy(): boolean {
  return holders > 0;
}

/** Runs `work` with the flag set; it is cleared when `work` ends, however it ends. */
export async function whileCollectionBusy<T>(work: () => Promise<T>): Promise<T> {
  holders += 1;
  announce();
  try {
    return await work();
  } finally {
    holders -= 1;
    announce();
  }
}

export function subscribeCollectionBusy(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The flag for a component; it renders again when the flag changes. */
export function useCollectionBusy(): boolean {
  return useSyncExternalStore(subscribeCollectionBusy, isCollectionBusy);
}

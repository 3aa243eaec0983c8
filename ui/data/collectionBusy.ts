// While a restore or a storage move replaces the collection's files, nothing else may write to
// it: the page's connection is closed, and whatever another screen wrote meanwhile would be
// reopened on the old files and then overwritten or left behind. The window shows the running
// operation above everything and holds the keys back while this flag is set; the backend
// refuses writes for as long as its own part runs.
import { useSyncExternalStore } from 'react';

/** What holds the collection: a restore, a move to a chosen folder, a move back. */
export type CollectionOperation = 'restore' | 'move' | 'moveBack';

const running: CollectionOperation[] = [];
const listeners = new Set<() => void>();

function announce(): void {
  for (const listener of listeners) listener();
}

/** True while a restore or storage move is under way. */
export function isCollectionBusy(): boolean {
  return running.length > 0;
}

/** The operation started last of those under way, if any. */
export function runningOperation(): CollectionOperation | null {
  return running.at(-1) ?? null;
}

/** Runs `work` with the flag set; it is cleared when `work` ends, however it ends. */
export async function whileCollectionBusy<T>(
  operation: CollectionOperation,
  work: () => Promise<T>,
): Promise<T> {
  running.push(operation);
  announce();
  try {
    return await work();
  } finally {
    running.splice(running.lastIndexOf(operation), 1);
    announce();
  }
}

/** Resolves once no restore or storage move holds the collection (at once when none does). */
export function collectionIdle(): Promise<void> {
  if (!isCollectionBusy()) return Promise.resolve();
  return new Promise((resolve) => {
    const stop = subscribeCollectionBusy(() => {
      if (isCollectionBusy()) return;
      stop();
      resolve();
    });
  });
}

export function subscribeCollectionBusy(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The flag for a component; it renders again when the flag changes. */
export function useCollectionBusy(): boolean {
  return useSyncExternalStore(subscribeCollectionBusy, isCollectionBusy);
}

/** The operation under way for a component, or null. */
export function useRunningOperation(): CollectionOperation | null {
  return useSyncExternalStore(subscribeCollectionBusy, runningOperation);
}

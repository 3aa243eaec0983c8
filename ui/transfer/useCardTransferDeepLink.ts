// Transfer links from the program's start and from every later start, read into one pending
// package (or the text of the read that failed). The pending package's token is remembered in
// the page's storage until the package is imported, discarded or closed: a reload (after a
// restore or a storage move, say) or a new start offers it again instead of losing it.
import { useCallback, useEffect, useState } from 'react';
import { getCurrent, onOpenUrl } from '@/platform/deepLink';
import { errorText } from './errorText';
import { firstTransferToken } from './transferLink';
import { readCardTransfer, type SelkaTransferPackage } from './transferPackage';

export interface PendingTransfer {
  token: string;
  package: SelkaTransferPackage;
}

export interface TransferLinkState {
  pending: PendingTransfer | null;
  error: string | null;
}

export interface CardTransferDeepLink extends TransferLinkState {
  /** Drops the pending package and the error; no file is touched. */
  clear: () => void;
  /**
   * Drops what `seen` held and is still held: a package or error that arrived since stays.
   * An action that ran while new links came in ends with this instead of `clear`.
   */
  release: (seen: TransferLinkState) => void;
}

const EMPTY: TransferLinkState = { pending: null, error: null };

const PENDING_TOKEN_KEY = 'korvan-learn.pendingCardTransfer';

function rememberedToken(): string | null {
  try {
    return window.localStorage.getItem(PENDING_TOKEN_KEY);
  } catch {
    return null;
  }
}

function remember(token: string): void {
  try {
    window.localStorage.setItem(PENDING_TOKEN_KEY, token);
  } catch (error) {
    console.warn('[KORVAN Dedod] The pending card transfer cannot be remembered.', error);
  }
}

/** Forgets the remembered token when it is `token` (a later package's stays). */
function forget(token: string): void {
  try {
    if (window.localStorage.getItem(PENDING_TOKEN_KEY) === token) {
      window.localStorage.removeItem(PENDING_TOKEN_KEY);
    }
  } catch {
    // Nothing was remembered.
  }
}

export function useCardTransferDeepLink(): CardTransferDeepLink {
  const [state, setState] = useState<TransferLinkState>(EMPTY);

  useEffect(() => {
    let ended = false;
    let stopListening: (() => void) | null = null;

    // Reads may overlap; each one's outcome lands when it finishes. A remembered token whose
    // package is gone meanwhile (handled in another way) is forgotten without a word.
    const read = async (token: string, remembered: boolean): Promise<void> => {
      try {
        const transfer = await readCardTransfer(token);
        if (ended) return;
        remember(token);
        setState({ pending: { token, package: transfer }, error: null });
      } catch (error) {
        if (remembered) {
          forget(token);
          console.warn('[KORVAN Dedod] A remembered card transfer is gone.', error);
        } else if (!ended) {
          setState((current) => ({ ...current, error: errorText(error) }));
        }
      }
    };
    const handle = async (links: readonly string[] | null): Promise<void> => {
      const token = links ? firstTransferToken(links) : null;
      if (token !== null) await read(token, false);
    };

    const subscribe = async (): Promise<void> => {
      const remembered = rememberedToken();
      if (remembered !== null) await read(remembered, true);
      await handle(await getCurrent());
      if (ended) return;
      const stop = await onOpenUrl((links) => void handle(links));
      if (ended) stop();
      else stopListening = stop;
    };
    subscribe().catch((error: unknown) => {
      console.error('[KORVAN Dedod] Card transfer links are not received.', error);
    });

    return () => {
      ended = true;
      stopListening?.();
    };
  }, []);

  const pendingToken = state.pending?.token ?? null;
  const clear = useCallback(() => {
    if (pendingToken !== null) forget(pendingToken);
    setState(EMPTY);
  }, [pendingToken]);
  const release = useCallback((seen: TransferLinkState) => {
    if (seen.pending) forget(seen.pending.token);
    setState((current) => ({
      pending: current.pending === seen.pending ? null : current.pending,
      error: current.error === seen.error ? null : current.error,
    }));
  }, []);

  return { ...state, clear, release };
}

// Transfer links from the program's start and from every later start, read into one pending
// package (or the text of the read that failed).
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

export function useCardTransferDeepLink(): CardTransferDeepLink {
  const [state, setState] = useState<TransferLinkState>(EMPTY);

  useEffect(() => {
    let ended = false;
    let stopListening: (() => void) | null = null;

    // Reads may overlap; each one's outcome lands when it finishes.
    const handle = async (links: readonly string[] | null): Promise<void> => {
      const token = links ? firstTransferToken(links) : null;
      if (token === null) return;
      try {
        const read = await readCardTransfer(token);
        if (!ended) setState({ pending: { token, package: read }, error: null });
      } catch (error) {
        if (!ended) setState((current) => ({ ...current, error: errorText(error) }));
      }
    };

    const subscribe = async (): Promise<void> => {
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

  const clear = useCallback(() => setState(EMPTY), []);
  const release = useCallback((seen: TransferLinkState) => {
    setState((current) => ({
      pending: current.pending === seen.pending ? null : current.pending,
      error: current.error === seen.error ? null : current.error,
    }));
  }, []);

  return { ...state, clear, release };
}

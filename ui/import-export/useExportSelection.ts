// The export section's choices: the deck list (loaded each time the section mounts), the scope
// and the format, and the request they make.
import { useEffect, useMemo, useState } from 'react';
import { listExportDecks, type ExportDeck } from './backupCalls';
import type { ExportRequest } from './csvExport';

export const ALL_DECKS = '__all__';

export interface ExportSelection {
  decks: ExportDeck[];
  loading: boolean;
  loadFailed: boolean;
  scope: string;
  setScope: (scope: string) => void;
  format: ExportRequest['format'];
  setFormat: (format: ExportRequest['format']) => void;
  request: ExportRequest | null;
  canExport: boolean;
}

export function useExportSelection(): ExportSelection {
  const [decks, setDecks] = useState<ExportDeck[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadFailed, setLoadFailed] = useState(false);
  const [scope, setScope] = useState(ALL_DECKS);
  const [format, setFormat] = useState<ExportRequest['format']>('csv');

  useEffect(() => {
    let mounted = true;
    listExportDecks()
      .then((list) => {
        if (mounted) setDecks(list);
      })
      .catch((error: unknown) => {
        console.error(error);
        if (mounted) setLoadFailed(true);
      })
      .finally(() => {
        if (mounted) setLoading(false);
      });
    return () => {
      mounted = false;
    };
  }, []);

  const request = useMemo<ExportRequest | null>(() => {
    if (scope === ALL_DECKS) return { format, scope: { kind: 'all' } };
    const deck = decks.find((candidate) => candidate.id === scope);
    return deck ? { format, scope: { kind: 'deck', deckId: deck.id, deckName: deck.name } } : null;
  }, [decks, format, scope]);

  const canExport = request !== null && !loading && !loadFailed && decks.length > 0;
  return { decks, loading, loadFailed, scope, setScope, format, setFormat, request, canExport };
}

// The card-transfer dialog's views and actions: a chunk of its own, loaded once a link brings a
// package (or an error) to show.
import { useState } from 'react';
import { isCollectionBusy, useCollectionBusy } from '@/data/collectionBusy';
import { errorText } from './errorText';
import { importTransferPackage, type TransferImportResult } from './transferImport';
import { discardCardTransfer } from './transferPackage';
import {
  FilledButton,
  ImportedSentence,
  OutlinedButton,
  PendingSummary,
  TransferButtons,
  TransferErrorBox,
  TransferFrame,
  WaitingForCollection,
} from './TransferViews';
import type { CardTransferDeepLink } from './useCardTransferDeepLink';

/** The dialog over the link state it is given: a package, an error or an import's result. */
export function CardTransferPanel({ pending, error, clear, release }: CardTransferDeepLink) {
  // While a restore or storage move replaces the collection, an import would write into files
  // that are about to be replaced: the package waits, its file untouched.
  const collectionBusy = useCollectionBusy();
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<TransferImportResult | null>(null);
  const [importError, setImportError] = useState<string | null>(null);
  // The token of an imported package whose file could not be removed. Its cards are in the
  // collection, so the package is never offered for import again, only for removal.
  const [leftover, setLeftover] = useState<string | null>(null);

  const discard = async () => {
    if (!pending || isCollectionBusy()) return;
    const seen = { pending, error };
    try {
      await discardCardTransfer(pending.token);
    } catch (failure) {
      console.error('[KORVAN Dedod] Could not discard the card transfer.', failure);
      setImportError(errorText(failure));
      return;
    }
    setResult(null);
    setImportError(null);
    release(seen);
  };

  const runImport = async () => {
    if (!pending || busy || isCollectionBusy()) return;
    // A link read meanwhile replaces `pending`; only what was shown now is released at the end.
    const seen = { pending, error };
    setBusy(true);
    setImportError(null);
    try {
      let imported: TransferImportResult;
      try {
        imported = await importTransferPackage(pending.token, pending.package);
      } catch (failure) {
        setImportError(errorText(failure));
        return;
      }
      // Whatever the removal does, the package has been imported: it leaves `pending`.
      try {
        await discardCardTransfer(pending.token);
      } catch (failure) {
        setLeftover(pending.token);
        setImportError(errorText(failure));
      }
      setResult(imported);
      release(seen);
    } finally {
      setBusy(false);
    }
  };

  const retryDiscard = async () => {
    if (leftover === null) return;
    setBusy(true);
    try {
      await discardCardTransfer(leftover);
      setLeftover(null);
      setImportError(null);
    } catch (failure) {
      setImportError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const closeResult = () => {
    setResult(null);
    setImportError(null);
    setLeftover(null);
  };

  if (result) {
    return (
      <TransferFrame>
        <ImportedSentence result={result} />
        {importError !== null && <TransferErrorBox text={importError} />}
        <TransferButtons>
          {leftover !== null ? (
            <>
              <OutlinedButton disabled={busy} onClick={() => void retryDiscard()}>
                Verwerfen
              </OutlinedButton>
              <OutlinedButton disabled={busy} onClick={closeResult}>
                Schließen
              </OutlinedButton>
            </>
          ) : (
            <FilledButton disabled={busy} onClick={closeResult}>
              Fertig
            </FilledButton>
          )}
        </TransferButtons>
      </TransferFrame>
    );
  }

  if (pending) {
    const shownError = importError ?? error;
    return (
      <TransferFrame>
        <PendingSummary transfer={pending.package} />
        {shownError !== null && <TransferErrorBox text={shownError} />}
        {collectionBusy && <WaitingForCollection />}
        <TransferButtons>
          <OutlinedButton disabled={busy || collectionBusy} onClick={() => void discard()}>
            Verwerfen
          </OutlinedButton>
          <FilledButton disabled={busy || collectionBusy} onClick={() => void runImport()}>
            {busy ? 'Importiert …' : 'Importieren'}
          </FilledButton>
        </TransferButtons>
      </TransferFrame>
    );
  }

  if (error !== null) {
    return (
      <TransferFrame>
        <TransferErrorBox text={error} />
        <TransferButtons>
          <OutlinedButton onClick={clear}>Schließen</OutlinedButton>
        </TransferButtons>
      </TransferFrame>
    );
  }

  return null;
}

// The transfer dialog's frame and its views. Their texts are fixed German ones, in every language,
// but for the reason why the import waits, which follows the language setting.
import type { ReactNode } from 'react';
import { Button, type ButtonProps } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { Modal } from '@/components/ui/modal';
import { useDocumentLanguage } from '@/i18n/documentLanguage';
import { translate } from '@/i18n/translate';
import { INBOX_DECK_NAME, type TransferImportResult } from './transferImport';
import type { SelkaTransferPackage } from './transferPackage';

const HEADING = 'KORVAN Selka Übergabe';

/** A modal layer above everything, the import and export dialog included. */
export function TransferFrame({ children }: { children: ReactNode }) {
  return (
    <Modal
      labelledBy="card-transfer-heading"
      level="top"
      backdropClassName="bg-black/70"
      className="max-w-[42rem] gap-4 bg-background text-foreground shadow-2xl"
    >
      <h2 id="card-transfer-heading" className="text-lg font-semibold">
        {HEADING}
      </h2>
      {children}
    </Modal>
  );
}

export function TransferErrorBox({ text }: { text: string }) {
  return (
    <p
      role="alert"
      className="rounded-xl border border-red-500/60 bg-red-500/10 px-4 py-3 text-sm break-words whitespace-pre-wrap text-red-500"
    >
      {text}
    </p>
  );
}

/** Why "Importieren" is disabled while a restore or storage move replaces the collection. */
export function WaitingForCollection() {
  const language = useDocumentLanguage();
  return (
    <p role="status" className="text-sm text-muted-foreground">
      {translate(language, 'transfer.waitingForCollection')}
    </p>
  );
}

const FILLED = 'bg-violet-600 text-white hover:bg-violet-500';

export function FilledButton({ className, ...props }: ButtonProps) {
  return <Button className={cn(FILLED, className)} {...props} />;
}

export function OutlinedButton(props: ButtonProps) {
  return <Button variant="outline" {...props} />;
}

export function TransferButtons({ children }: { children: ReactNode }) {
  return <div className="flex justify-end gap-2">{children}</div>;
}

export function ImportedSentence({ result }: { result: TransferImportResult }) {
  const { importedCards } = result;
  return (
    <p>
      {importedCards} {importedCards === 1 ? 'Karte wurde' : 'Karten wurden'} in{' '}
      <strong>{result.deckName}</strong> importiert.
    </p>
  );
}

export function PendingSummary({ transfer }: { transfer: SelkaTransferPackage }) {
  const count = transfer.cards.length;
  return (
    <>
      <p>
        {count} {count === 1 ? 'geprüfte Karte' : 'geprüfte Karten'} aus{' '}
        <strong className="break-all">{transfer.source.notePath}</strong>
      </p>
      <div className="rounded-xl border bg-muted/40 px-4 py-3">
        <p className="font-medium">Ziel: {INBOX_DECK_NAME}</p>
        <p className="text-sm text-muted-foreground">
          Das Deck wird bei Bedarf automatisch in KORVAN Dedod angelegt.
        </p>
      </div>
    </>
  );
}

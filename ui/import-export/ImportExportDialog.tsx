// The import and export dialog: CSV/TSV import, backup restore and export, in one modal panel
// that the window event "korvan-learn:open-import-export" opens. It closes only through its two
// close buttons, and not while an operation runs.
import { X } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { Button } from '@/components/ui/button';
import { Modal } from '@/components/ui/modal';
import {
  listenWindowEvent,
  notifyContentChanged,
  OPEN_IMPORT_EXPORT,
  type ImportExportMode,
  type OpenImportExportDetail,
} from '@/data/windowEvents';
import { useI18n } from '@/i18n/I18nProvider';
import type { TranslationKey } from '@/i18n/translate';
import { reloadWindow } from '@/settings/reloadWindow';
import { previewBackup, restoreBackup, runExport, type BackupDocument } from './backupCalls';
import { restoreFailure, withBackendReason, type Failure as ShownFailure } from './backupFailures';
import { chooseImportFile, type ImportDocument } from './chooseImportFile';
import type { ExportRequest } from './csvExport';
import { ExportSection } from './ExportSection';
import { ImportSection } from './ImportSection';
import { runImport } from './importRecords';
import { errorMessage, exportSuccessMessage, importSuccessMessage } from './messages';
import { Box, FailureBox } from './parts';
import { RestoreSection } from './RestoreSection';

/** After a restore the window starts anew on the restored files. */
export const RELOAD_DELAY_MS = 500;

/** `undefined`: the operation reported nothing (a dialog was cancelled). */
type Outcome = string | undefined;

/**
 * A failure's text (with the backend's reason below it, where it gave one) and where it shows:
 * an import's in its preview, any other at the bottom.
 */
interface Failure {
  text: string;
  detail?: string;
  at: 'import' | 'dialog';
}

export interface ImportExportDialogProps {
  /** The request that had the dialog loaded: it mounts open in that request's mode. */
  openedWith?: OpenImportExportDetail;
}

const modeOf = (detail: OpenImportExportDetail | undefined): ImportExportMode =>
  detail?.mode === 'import-only' ? 'import-only' : 'full';

export function ImportExportDialog({ openedWith }: ImportExportDialogProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(openedWith !== undefined);
  const [mode, setMode] = useState<ImportExportMode>(() => modeOf(openedWith));
  const [importDocument, setImportDocument] = useState<ImportDocument | null>(null);
  const [backupDocument, setBackupDocument] = useState<BackupDocument | null>(null);
  const [busy, setBusy] = useState(false);
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<Failure | null>(null);
  // The flag as the handlers see it now, not as of their render.
  const busyRef = useRef(false);
  // After a restore that kept a damaged collection aside, the window reloads once the learner
  // has read where it is and closed the dialog.
  const reloadOnClose = useRef(false);

  useEffect(
    () =>
      listenWindowEvent(OPEN_IMPORT_EXPORT, (detail) => {
        setMode(modeOf(detail));
        setOpen(true);
        setError(null);
        setSuccess(null);
      }),
    [],
  );

  const close = useCallback(() => {
    if (busyRef.current) return;
    if (reloadOnClose.current) {
      reloadWindow();
      return;
    }
    setOpen(false);
    setMode('full');
    setImportDocument(null);
    setBackupDocument(null);
    setError(null);
    setSuccess(null);
  }, []);

  /** Runs one operation: busy throughout, messages cleared first, a failure logged and shown. */
  const operate = useCallback(
    async (
      work: () => Promise<Outcome>,
      failure: (error: unknown) => string | ShownFailure,
      at: Failure['at'] = 'dialog',
    ) => {
      if (busyRef.current) return;
      busyRef.current = true;
      setBusy(true);
      setError(null);
      setSuccess(null);
      try {
        const message = await work();
        if (message !== undefined) setSuccess(message);
      } catch (caught) {
        console.error(caught);
        const shown = failure(caught);
        setError(
          typeof shown === 'string'
            ? { text: shown, at }
            : { text: shown.message, detail: shown.detail, at },
        );
      } finally {
        busyRef.current = false;
        setBusy(false);
      }
    },
    [],
  );

  const failWith = (fallback: TranslationKey) => (caught: unknown) =>
    errorMessage(caught, fallback, t);
  /** The operation's own heading, and the backend's German reason (a plain text) below it. */
  const failWithReason = (fallback: TranslationKey) => (caught: unknown) =>
    withBackendReason(errorMessage(caught, fallback, t), caught);

  const chooseFile = () =>
    operate(async () => {
      const document = await chooseImportFile(t('importExport.dialog.importFileTitle'));
      if (document) {
        setImportDocument(document);
        setBackupDocument(null);
      }
      return undefined;
    }, failWithReason('importExport.errors.readFile'));

  const startImport = () =>
    operate(
      async () => {
        if (!importDocument) return undefined;
        const result = await runImport(importDocument);
        setImportDocument(null);
        return importSuccessMessage(result, t);
      },
      failWith('importExport.errors.importFailed'),
      'import',
    );

  const chooseBackup = () =>
    operate(
      async () => {
        const document = await previewBackup(t('importExport.restore.dialogTitle'));
        if (document) {
          setBackupDocument(document);
          setImportDocument(null);
        }
        return undefined;
      },
      (caught) => withBackendReason(t('importExport.restore.invalid'), caught),
    );

  const startRestore = () =>
    operate(
      async () => {
        if (!backupDocument) return undefined;
        const result = await restoreBackup(backupDocument);
        setBackupDocument(null);
        // The screens show the restored collection until the window reloads.
        notifyContentChanged();
        const kept = result.keptCollectionPath;
        if (kept) {
          reloadOnClose.current = true;
          return t('importExport.restore.successKept', { path: kept });
        }
        window.setTimeout(reloadWindow, RELOAD_DELAY_MS);
        return t('importExport.restore.success');
      },
      (caught) => restoreFailure(caught, t),
    );

  const startExport = (request: ExportRequest) =>
    operate(async () => {
      const written = await runExport(
        request,
        t('importExport.dialog.exportFileTitle'),
        t('importExport.dialog.backupFileTitle'),
      );
      if (!written) return undefined;
      if (request.format === 'backup') return t('importExport.success.backupExport');
      return exportSuccessMessage(written.skippedCards, t);
    }, failWithReason('importExport.errors.exportFailed'));

  if (!open) return null;
  const importOnly = mode === 'import-only';
  return (
    // Escape never closes this dialog: only its buttons do, and not while an operation runs.
    <Modal
      labelledBy="import-export-title"
      level="raised"
      backdropClassName="bg-black/60"
      className="max-h-[88vh] max-w-[48rem] gap-0 overflow-hidden rounded-3xl p-0 shadow-2xl"
    >
      <div className="flex min-h-0 flex-1 flex-col">
        <header className="flex items-start justify-between gap-4 border-b px-6 py-5">
          <div>
            <h2 id="import-export-title" className="text-lg font-semibold">
              {importOnly ? t('importExport.importOnly.title') : t('importExport.title')}
            </h2>
            <p className="text-sm text-muted-foreground">
              {importOnly ? t('importExport.importOnly.subtitle') : t('importExport.subtitle')}
            </p>
          </div>
          <Button
            variant="ghost"
            size="icon"
            title={t('importExport.close')}
            aria-label={t('importExport.close')}
            disabled={busy}
            onClick={close}
          >
            <X />
          </Button>
        </header>
        <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto px-6 py-5">
          <ImportSection
            document={importDocument}
            busy={busy}
            onChooseFile={chooseFile}
            onImport={startImport}
            failure={error?.at === 'import' ? error.text : null}
          />
          <RestoreSection
            document={backupDocument}
            busy={busy}
            onChoose={chooseBackup}
            onRestore={startRestore}
          />
          {!importOnly && <ExportSection busy={busy} onExport={startExport} />}
          {error?.at === 'dialog' && <FailureBox text={error.text} detail={error.detail} />}
          {success && (
            <Box tone="success" role="status">
              {success}
            </Box>
          )}
        </div>
        <footer className="flex items-center justify-between gap-4 border-t px-6 py-4">
          {!importOnly && (
            <span className="text-xs text-muted-foreground">{t('importExport.footer')}</span>
          )}
          <Button variant="outline" className="ml-auto" disabled={busy} onClick={close}>
            {t('importExport.close')}
          </Button>
        </footer>
      </div>
    </Modal>
  );
}

// Shown at start instead of the onboarding or the workspace when the collection's database file
// is damaged: what is wrong, where the file is, and the restore of a backup, through the same
// section and calls as the import and export dialog. Nothing here opens the file.
import { DatabaseZap } from 'lucide-react';
import { useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { TranslationKey } from '@/i18n/translate';
import type { CollectionDamage, CollectionProblem } from '@/data/collectionCheck';
import { previewBackup, restoreBackup, type BackupDocument } from '@/import-export/backupCalls';
import { restoreFailure, withBackendReason, type Failure } from '@/import-export/backupFailures';
import { Box, FailureBox } from '@/import-export/parts';
import { RestoreSection } from '@/import-export/RestoreSection';
import { reloadWindow } from '@/settings/reloadWindow';

const PROBLEM_TEXT: Record<CollectionProblem, TranslationKey> = {
  notDatabase: 'damagedCollection.problem.notDatabase',
  truncated: 'damagedCollection.problem.truncated',
  unreadable: 'damagedCollection.problem.unreadable',
  readOnly: 'damagedCollection.problem.readOnly',
  newerSchema: 'damagedCollection.problem.newerSchema',
};

export function DamagedCollectionScreen({ damage }: { damage: CollectionDamage }) {
  const { t } = useI18n();
  const [document, setDocument] = useState<BackupDocument | null>(null);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<Failure | null>(null);
  const [success, setSuccess] = useState<string | null>(null);

  const operate = async (work: () => Promise<void>, failed: (caught: unknown) => Failure) => {
    setBusy(true);
    setFailure(null);
    try {
      await work();
    } catch (caught) {
      console.error(caught);
      setFailure(failed(caught));
    } finally {
      setBusy(false);
    }
  };

  const choose = () =>
    operate(
      async () => {
        const chosen = await previewBackup(t('importExport.restore.dialogTitle'));
        if (chosen) setDocument(chosen);
      },
      (caught) => withBackendReason(t('importExport.restore.invalid'), caught),
    );

  const restore = () =>
    operate(
      async () => {
        if (!document) return;
        const result = await restoreBackup(document);
        setDocument(null);
        const kept = result.keptCollectionPath;
        setSuccess(
          kept
            ? t('damagedCollection.restored', { path: kept })
            : t('importExport.restore.success'),
        );
      },
      (caught) => restoreFailure(caught, t),
    );

  return (
    <main className="h-full overflow-y-auto p-8 lg:px-12">
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-5 rounded-[32px] border border-border/80 bg-card/75 p-8 shadow-[0_35px_100px_rgba(0,0,0,0.28)]">
        <div className="flex items-center gap-3">
          <div className="grid size-11 place-items-center rounded-2xl bg-destructive/15 text-destructive">
            <DatabaseZap className="size-5" />
          </div>
          <h1 className="text-2xl font-semibold tracking-tight">{t('damagedCollection.title')}</h1>
        </div>
        <p data-problem={damage.problem}>{t(PROBLEM_TEXT[damage.problem])}</p>
        <dl className="text-sm">
          <dt className="text-muted-foreground">{t('damagedCollection.file')}</dt>
          <dd className="font-mono break-all">{damage.path}</dd>
          {damage.detail && (
            <>
              <dt className="mt-2 text-muted-foreground">{t('damagedCollection.detail')}</dt>
              <dd className="break-all">{damage.detail}</dd>
            </>
          )}
        </dl>
        <p className="text-sm text-muted-foreground">{t('damagedCollection.untouched')}</p>
        <p className="text-sm">{t('damagedCollection.restoreHint')}</p>
        {!success && (
          <RestoreSection document={document} busy={busy} onChoose={choose} onRestore={restore} />
        )}
        {failure && <FailureBox text={failure.message} detail={failure.detail} />}
        {success && (
          <Box tone="success" role="status">
            <p>{success}</p>
            <div className="mt-3 flex justify-end">
              <Button onClick={reloadWindow}>{t('damagedCollection.continue')}</Button>
            </div>
          </Box>
        )}
      </div>
    </main>
  );
}

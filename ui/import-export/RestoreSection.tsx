// Choosing a backup archive, its preview and the two-step restore.
import { CircleCheck, Database, FileUp, ShieldCheck, TriangleAlert } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { BackupDocument } from './backupCalls';
import { Box, SectionHeader, Tile } from './parts';

interface RestoreSectionProps {
  document: BackupDocument | null;
  busy: boolean;
  onChoose: () => void;
  onRestore: () => void;
}

export function RestoreSection({ document, busy, onChoose, onRestore }: RestoreSectionProps) {
  const { t } = useI18n();
  const [confirming, setConfirming] = useState(false);
  const sourcePath = document?.sourcePath;
  // Another archive (or none) asks anew.
  useEffect(() => {
    setConfirming(false);
  }, [sourcePath]);

  return (
    <section className="flex flex-col gap-4 rounded-2xl border bg-card/60 p-4">
      <SectionHeader
        icon={Database}
        title={t('importExport.restore.title')}
        description={t('importExport.restore.description')}
        action={
          <Button variant="outline" disabled={busy} onClick={onChoose}>
            <FileUp data-icon="inline-start" />
            {t('importExport.restore.choose')}
          </Button>
        }
      />
      {document && (
        <div className="flex flex-col gap-3">
          <BackupPreviewCard document={document} />
          <Box tone="success" icon={CircleCheck}>
            <p className="font-medium">{t('importExport.restore.valid')}</p>
            <p>{t('importExport.restore.validDescription')}</p>
          </Box>
          <Box tone="note" icon={ShieldCheck}>
            {t('importExport.restore.safety')}
          </Box>
          {confirming ? (
            <Box tone="danger" icon={TriangleAlert}>
              <p className="font-medium">{t('importExport.restore.confirmTitle')}</p>
              <p>
                {document.preview.scope === 'all'
                  ? t('importExport.restore.confirmAll')
                  : t('importExport.restore.confirmDeck')}
              </p>
              <p>{t('importExport.restore.confirmSafety')}</p>
              <div className="mt-3 flex flex-wrap justify-end gap-2">
                <Button variant="outline" disabled={busy} onClick={() => setConfirming(false)}>
                  {t('importExport.restore.cancel')}
                </Button>
                <Button variant="destructive" disabled={busy} onClick={onRestore}>
                  {busy
                    ? t('importExport.restore.running')
                    : t('importExport.restore.confirmButton')}
                </Button>
              </div>
              {busy && (
                <p role="status" aria-live="polite" className="mt-2">
                  {t('importExport.restore.runningWarning')}
                </p>
              )}
            </Box>
          ) : (
            <div className="flex justify-end">
              <Button variant="outline" disabled={busy} onClick={() => setConfirming(true)}>
                {t('importExport.restore.action')}
              </Button>
            </div>
          )}
        </div>
      )}
    </section>
  );
}

function BackupPreviewCard({ document }: { document: BackupDocument }) {
  const { t } = useI18n();
  const { preview } = document;
  const lines: Array<[string, string]> = [
    [
      t('importExport.restore.scope'),
      preview.scope === 'all'
        ? t('importExport.restore.scopeAll')
        : t('importExport.restore.scopeDeck'),
    ],
    [t('importExport.restore.appVersion'), preview.appVersion],
    [t('importExport.restore.created'), preview.exportedAt],
    [
      t('importExport.restore.learningProgress'),
      preview.includesLearningProgress
        ? t('importExport.restore.included')
        : t('importExport.restore.notIncluded'),
    ],
  ];
  if (preview.deckName) lines.push([t('importExport.restore.deck'), preview.deckName]);
  return (
    <div className="rounded-xl border bg-background/30 p-3">
      <div className="mb-3 flex min-w-0 items-center gap-2">
        <span className="truncate text-sm font-medium">{document.sourceName}</span>
        <span className="ml-auto shrink-0 text-xs text-muted-foreground">
          {t('importExport.restore.preview')}
        </span>
      </div>
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
        <Tile label={t('importExport.restore.decks')} value={preview.deckCount} />
        <Tile label={t('importExport.restore.cards')} value={preview.cardCount} />
        <Tile label={t('importExport.restore.reviews')} value={preview.reviewCount} />
        <Tile label={t('importExport.restore.media')} value={preview.mediaCount} />
      </div>
      <dl className="mt-3 space-y-0.5 text-sm">
        {lines.map(([label, value]) => (
          <div key={label}>
            <dt className="inline text-muted-foreground">{label}</dt>
            {': '}
            <dd className="inline">{value}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

// The window's view of a restore or storage move that has the collection: its title and a
// running progress line, above everything. A chunk of its own, loaded when an operation starts
// (or ahead, once the first screen has painted).
import { Modal } from '@/components/ui/modal';
import { Progress } from '@/components/ui/progress';
import type { CollectionOperation } from '@/data/collectionBusy';
import { useI18n } from '@/i18n/I18nProvider';
import type { TranslationKey } from '@/i18n/translate';

const TEXTS: Record<CollectionOperation, { title: TranslationKey; status: TranslationKey }> = {
  restore: { title: 'importExport.restore.title', status: 'importExport.restore.running' },
  move: { title: 'settings.storageDialog.changeTitle', status: 'settings.storage.copying' },
  moveBack: {
    title: 'settings.storageDialog.restoreTitle',
    status: 'settings.storage.restoring',
  },
};

export function CollectionBusyModal({ operation }: { operation: CollectionOperation }) {
  const { t } = useI18n();
  const texts = TEXTS[operation];
  return (
    <Modal labelledBy="collection-busy-heading" level="blocking" closeDisabled>
      <h2 id="collection-busy-heading" className="text-lg font-semibold">
        {t(texts.title)}
      </h2>
      <Progress value={null} aria-label={t(texts.status)}>
        <p role="status" aria-live="polite" className="text-sm">
          {t(texts.status)}
        </p>
      </Progress>
      {operation === 'restore' && (
        <p className="text-sm text-muted-foreground">{t('importExport.restore.runningWarning')}</p>
      )}
    </Modal>
  );
}

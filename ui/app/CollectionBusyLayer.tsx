// While a restore or a storage move has the collection, the window shows it above everything:
// the sidebar, the screens, the editors, the study session and every dialog wait behind it, and
// no key reaches them (their shortcuts listen on the window, behind any dialog), so nothing is
// written into files that are being copied or replaced.
import { useEffect } from 'react';
import { Modal } from '@/components/ui/modal';
import { Progress } from '@/components/ui/progress';
import { useRunningOperation, type CollectionOperation } from '@/data/collectionBusy';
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

/** Holds every key back from the page while mounted: the window listens first, in capture. */
function useKeysHeld(): void {
  useEffect(() => {
    const hold = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
    };
    window.addEventListener('keydown', hold, true);
    window.addEventListener('keyup', hold, true);
    return () => {
      window.removeEventListener('keydown', hold, true);
      window.removeEventListener('keyup', hold, true);
    };
  }, []);
}

function BusyLayer({ operation }: { operation: CollectionOperation }) {
  const { t } = useI18n();
  useKeysHeld();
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

export function CollectionBusyLayer() {
  const operation = useRunningOperation();
  return operation === null ? null : <BusyLayer operation={operation} />;
}

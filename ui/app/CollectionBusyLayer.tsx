// While a restore or a storage move has the collection, the window shows it above everything:
// the sidebar, the screens, the editors, the study session and every dialog wait behind it, and
// no key reaches them (their shortcuts listen on the window, behind any dialog), so nothing is
// written into files that are being copied or replaced. Keys are held from the operation's start;
// the view comes from a chunk of its own, which the first screens do not need.
import { useEffect } from 'react';
import { onDemand, OnDemandPart } from '@/components/ui/onDemand';
import { useRunningOperation, type CollectionOperation } from '@/data/collectionBusy';
import { afterFirstScreen } from '@/data/firstScreen';

const busyModal = onDemand(() =>
  import('./CollectionBusyModal').then((module) => module.CollectionBusyModal),
);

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
  useKeysHeld();
  return <OnDemandPart part={busyModal} props={{ operation }} />;
}

export function CollectionBusyLayer() {
  const operation = useRunningOperation();
  // Ready before anything can start an operation: only a screen's dialog can.
  useEffect(() => {
    void afterFirstScreen().then(() => busyModal.load().catch(() => undefined));
  }, []);
  return operation === null ? null : <BusyLayer operation={operation} />;
}

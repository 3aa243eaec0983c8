// The dialog for packages handed over by KORVAN Selka: import into the inbox deck, or discard.
// The root mounts it once, so a transfer shows on the start screen, the onboarding and the
// workspace alike. Only the link's reading is mounted from the start; the dialog itself (its
// modal and the note writes of an import) loads once there is something to show, and stays.
import { useState } from 'react';
import { onDemand, OnDemandPart } from '@/components/ui/onDemand';
import { useCardTransferDeepLink } from './useCardTransferDeepLink';

const transferPanel = onDemand(() =>
  import('./CardTransferPanel').then((module) => module.CardTransferPanel),
);

export function CardTransferDialog() {
  const link = useCardTransferDeepLink();
  const [wanted, setWanted] = useState(false);
  // Once shown it stays mounted: an import's result outlives the package it came from.
  if (!wanted && (link.pending !== null || link.error !== null)) setWanted(true);
  return <OnDemandPart part={transferPanel} props={link} wanted={wanted} />;
}

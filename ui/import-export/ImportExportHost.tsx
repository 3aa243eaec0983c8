// Stands in for the import and export dialog until a screen first asks for it: the dialog and
// its readers and writers are a chunk of their own, which the first request loads. From then on
// the dialog itself listens for the requests.
import { useEffect, useState } from 'react';
import { onDemand, OnDemandPart } from '@/components/ui/onDemand';
import {
  listenWindowEvent,
  OPEN_IMPORT_EXPORT,
  type OpenImportExportDetail,
} from '@/data/windowEvents';

const importExportDialog = onDemand(() =>
  import('./ImportExportDialog').then((module) => module.ImportExportDialog),
);

export function ImportExportHost() {
  const [firstRequest, setFirstRequest] = useState<OpenImportExportDetail | null>(null);

  useEffect(() => {
    if (firstRequest) return;
    return listenWindowEvent(OPEN_IMPORT_EXPORT, (detail) => {
      setFirstRequest({ mode: detail?.mode === 'import-only' ? 'import-only' : 'full' });
    });
  }, [firstRequest]);

  if (!firstRequest) return null;
  return <OnDemandPart part={importExportDialog} props={{ openedWith: firstRequest }} />;
}

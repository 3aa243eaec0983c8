// Choosing a CSV or TSV file, its preview and the button that starts the import.
import {
  CircleCheck,
  FileText,
  FileUp,
  Layers,
  LoaderCircle,
  TriangleAlert,
  Upload,
} from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { countText } from '@/i18n/plural';
import type { ImportDocument } from './chooseImportFile';
import { issueMessage } from './messages';
import { Box, FailureBox, SectionHeader, Tile } from './parts';

const SHOWN_ISSUES = 5;

interface ImportSectionProps {
  document: ImportDocument | null;
  busy: boolean;
  onChooseFile: () => void;
  onImport: () => void;
  /** Why the last import of this document failed; shown in place of its "ready" box. */
  failure?: string | null;
}

export function ImportSection({
  document,
  busy,
  onChooseFile,
  onImport,
  failure = null,
}: ImportSectionProps) {
  const { t } = useI18n();
  const ready = document !== null && document.issues.length === 0 && document.records.length > 0;
  const count = document?.records.length ?? 0;
  let label: string;
  if (busy) label = t('importExport.import.running');
  else if (count === 1) label = t('importExport.import.buttonOne');
  else label = t('importExport.import.buttonMany', { count });
  const ButtonIcon = busy ? LoaderCircle : Upload;
  return (
    <section className="flex flex-col gap-4 rounded-2xl border bg-card/60 p-4">
      <SectionHeader
        icon={Upload}
        title={t('importExport.import.title')}
        description={t('importExport.import.columns')}
        action={
          <Button variant="outline" disabled={busy} onClick={onChooseFile}>
            <FileUp data-icon="inline-start" />
            {t('importExport.import.chooseFile')}
          </Button>
        }
      />
      {document && (
        <>
          <ImportPreview document={document} busy={busy} failure={failure} />
          <div className="flex justify-end">
            <Button disabled={busy || !ready} onClick={onImport}>
              <ButtonIcon data-icon="inline-start" className={busy ? 'animate-spin' : undefined} />
              {label}
            </Button>
          </div>
        </>
      )}
    </section>
  );
}

interface ImportPreviewProps {
  document: ImportDocument;
  busy: boolean;
  failure: string | null;
}

function ImportPreview({ document, busy, failure }: ImportPreviewProps) {
  const { t } = useI18n();
  const { issues } = document;
  const more = issues.length - SHOWN_ISSUES;
  let box;
  if (issues.length > 0) {
    box = (
      <Box tone="warning" icon={TriangleAlert}>
        <p className="font-medium">{t('importExport.preview.needsCorrection')}</p>
        <ul className="mt-1 space-y-0.5">
          {issues.slice(0, SHOWN_ISSUES).map((issue, index) => (
            <li key={index}>
              {t('importExport.preview.row', { row: issue.row })}: {issueMessage(issue, t)}
            </li>
          ))}
        </ul>
        {more > 0 && (
          <p className="mt-1">
            {more === 1
              ? t('importExport.preview.moreIssueOne')
              : t('importExport.preview.moreIssueMany', { count: more })}
          </p>
        )}
      </Box>
    );
  } else if (busy) {
    box = (
      <Box tone="note" icon={LoaderCircle} role="status" spin>
        <p className="font-medium text-foreground">{t('importExport.import.runningTitle')}</p>
        <p>{countText(t, 'importExport.import.runningDescription', document.records.length)}</p>
        <p>{t('importExport.import.runningWarning')}</p>
      </Box>
    );
  } else if (failure !== null) {
    box = <FailureBox text={failure} icon={TriangleAlert} />;
  } else {
    box = (
      <Box tone="success" icon={CircleCheck}>
        <p className="font-medium">{t('importExport.preview.ready')}</p>
        <p>{t('importExport.preview.valid')}</p>
      </Box>
    );
  }
  return (
    <div className="flex flex-col gap-3">
      <div className="rounded-xl border bg-background/30 p-3">
        <div className="mb-3 flex min-w-0 items-center gap-2">
          <FileText className="size-4 shrink-0 text-muted-foreground" />
          <span className="truncate text-sm font-medium">{document.sourceName}</span>
          <span className="ml-auto shrink-0 text-xs text-muted-foreground">
            {t('importExport.preview.title')}
          </span>
        </div>
        <div className="grid grid-cols-3 gap-2">
          <Tile label={t('importExport.preview.decks')} value={document.deckCount} />
          <Tile label={t('importExport.preview.cards')} value={document.records.length} />
          <Tile label={t('importExport.preview.issues')} value={issues.length} />
        </div>
      </div>
      {box}
      <p className="flex items-center gap-2 text-xs text-muted-foreground">
        <Layers className="size-3.5" />
        {t('importExport.preview.reuseDecks')}
      </p>
    </div>
  );
}

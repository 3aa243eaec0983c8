// The export: scope (all decks or one), format (CSV or backup) and the button.
import { Database, Download, FileText, type LucideIcon } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { ExportRequest } from './csvExport';
import { SectionHeader } from './parts';
import { ALL_DECKS, useExportSelection } from './useExportSelection';

interface ExportSectionProps {
  busy: boolean;
  onExport: (request: ExportRequest) => void;
}

export function ExportSection({ busy, onExport }: ExportSectionProps) {
  const { t } = useI18n();
  const selection = useExportSelection();
  const { decks, loading, loadFailed, request } = selection;
  return (
    <section className="flex flex-col gap-4 rounded-2xl border bg-card/60 p-4">
      <SectionHeader
        icon={Download}
        title={t('importExport.export.title')}
        description={t('importExport.export.description')}
      />
      <div className="flex flex-col gap-1.5">
        <label htmlFor="import-export-scope" className="text-xs font-medium text-muted-foreground">
          {t('importExport.export.scope')}
        </label>
        <select
          id="import-export-scope"
          value={selection.scope}
          onChange={(event) => selection.setScope(event.target.value)}
          disabled={busy || loading || decks.length === 0}
          className="h-9 rounded-xl border bg-background/55 px-3 text-sm outline-none focus:border-brand disabled:opacity-60"
        >
          <option value={ALL_DECKS}>{t('importExport.export.allDecks')}</option>
          {decks.map((deck) => (
            <option key={deck.id} value={deck.id}>
              {deck.name}
            </option>
          ))}
        </select>
        {loading && (
          <p className="text-xs text-muted-foreground">{t('importExport.export.loadingDecks')}</p>
        )}
        {!loading && !loadFailed && decks.length === 0 && (
          <p className="text-xs text-muted-foreground">{t('importExport.export.noDecks')}</p>
        )}
        {loadFailed && (
          <p className="text-xs text-danger">{t('importExport.export.deckLoadFailed')}</p>
        )}
      </div>
      <div className="flex flex-col gap-1.5">
        <span id="import-export-format" className="text-xs font-medium text-muted-foreground">
          {t('importExport.export.format')}
        </span>
        <div
          role="radiogroup"
          aria-labelledby="import-export-format"
          className="grid gap-2 sm:grid-cols-2"
        >
          <FormatCard
            icon={FileText}
            title={t('importExport.export.csvTitle')}
            description={t('importExport.export.csvDescription')}
            selected={selection.format === 'csv'}
            onSelect={() => selection.setFormat('csv')}
          />
          <FormatCard
            icon={Database}
            title={t('importExport.export.backupTitle')}
            description={t('importExport.export.backupDescription')}
            selected={selection.format === 'backup'}
            onSelect={() => selection.setFormat('backup')}
          />
        </div>
      </div>
      <div className="flex justify-end">
        <Button
          variant="outline"
          disabled={busy || !selection.canExport}
          onClick={() => {
            if (request) onExport(request);
          }}
        >
          <Download data-icon="inline-start" />
          {busy ? t('importExport.export.running') : t('importExport.export.button')}
        </Button>
      </div>
    </section>
  );
}

interface FormatCardProps {
  icon: LucideIcon;
  title: string;
  description: string;
  selected: boolean;
  onSelect: () => void;
}

function FormatCard({ icon: Icon, title, description, selected, onSelect }: FormatCardProps) {
  return (
    <button
      type="button"
      role="radio"
      aria-checked={selected}
      onClick={onSelect}
      className={cn(
        'flex items-start gap-3 rounded-xl border p-3 text-left transition-colors',
        selected ? 'border-brand bg-brand/10' : 'bg-background/30 hover:bg-muted/40',
      )}
    >
      <Icon className="mt-0.5 size-4 shrink-0 text-brand" />
      <span className="min-w-0">
        <span className="block text-sm font-medium">{title}</span>
        <span className="block text-xs text-muted-foreground">{description}</span>
      </span>
    </button>
  );
}

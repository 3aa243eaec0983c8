import { ArrowLeftRight, Download, Upload } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { openImportExportFull } from '@/data/windowEvents';
import { useI18n } from '@/i18n/I18nProvider';
import { SettingsCard } from './SettingsCard';

function Tag({ children }: { children: string }) {
  return (
    <span className="rounded-md border px-2 py-0.5 text-[11px] font-medium text-muted-foreground">
      {children}
    </span>
  );
}

/** Both buttons open the import and export dialog. */
export function TransferSettings() {
  const { t } = useI18n();
  const box = 'flex flex-col gap-3 rounded-2xl border border-border/70 bg-background/30 p-4';
  return (
    <SettingsCard
      icon={ArrowLeftRight}
      title={t('settings.transfer.title')}
      subtitle={t('settings.transfer.subtitle')}
    >
      <div className="grid gap-4 md:grid-cols-2">
        <div className={box}>
          <h3 className="text-sm font-semibold">{t('settings.transfer.importTitle')}</h3>
          <p className="text-sm text-muted-foreground">
            {t('settings.transfer.importDescription')}
          </p>
          <div className="flex flex-wrap gap-1.5">
            <Tag>CSV</Tag>
            <Tag>TSV</Tag>
            <Tag>{t('settings.transfer.preview')}</Tag>
          </div>
          <Button className="mt-auto self-start" onClick={openImportExportFull}>
            <Upload data-icon="inline-start" />
            {t('settings.transfer.importAction')}
          </Button>
        </div>
        <div className={box}>
          <h3 className="text-sm font-semibold">{t('settings.transfer.exportTitle')}</h3>
          <p className="text-sm text-muted-foreground">
            {t('settings.transfer.exportDescription')}
          </p>
          <div className="flex flex-wrap gap-1.5">
            <Tag>CSV</Tag>
            <Tag>{t('settings.transfer.allDecks')}</Tag>
          </div>
          <Button variant="outline" className="mt-auto self-start" onClick={openImportExportFull}>
            <Download data-icon="inline-start" />
            {t('settings.transfer.exportAction')}
          </Button>
        </div>
      </div>
      <p className="mt-4 text-xs text-muted-foreground">{t('settings.transfer.footer')}</p>
    </SettingsCard>
  );
}

import { Check, Copy, FolderOpen, HardDrive, LoaderCircle } from 'lucide-react';
import { Button } from '@/components/ui/button';
import type { StorageLayout } from '@/data/storageLayout';
import { useI18n } from '@/i18n/I18nProvider';
import { SettingsBadge, SettingsCard } from './SettingsCard';
import { useStorageSettings, type StorageAction } from './useStorageSettings';

/** The data section: where the data lives, moving it, and going back to the default folders. */
export function StorageSettings() {
  const { t } = useI18n();
  const storage = useStorageSettings();
  const { locations } = storage;

  return (
    <SettingsCard
      icon={HardDrive}
      title={t('settings.storage.title')}
      subtitle={t('settings.storage.subtitle')}
      badge={<SettingsBadge>{t('settings.storage.active')}</SettingsBadge>}
    >
      {storage.error && (
        <p role="alert" className="mb-4 text-sm text-destructive">
          {storage.error}
        </p>
      )}
      {locations === null ? (
        <p className="text-sm text-muted-foreground">{t('settings.storage.loading')}</p>
      ) : (
        <div className="grid gap-3">
          <StorageModePanel
            locations={locations}
            action={storage.action}
            onChangeStorage={() => void storage.changeStorage()}
            onRestoreStorage={() => void storage.restoreStorage()}
          />
          {(
            [
              ['settings.storage.database', locations.databasePath],
              ['settings.storage.cardImages', locations.cardMediaPath],
              ['settings.storage.deckCovers', locations.deckCoverPath],
            ] as const
          ).map(([label, path]) => (
            <StoragePathRow
              key={label}
              label={t(label)}
              path={path}
              copied={storage.copiedPath === path}
              opening={storage.openingPath === path}
              onCopy={() => void storage.copyPath(path)}
              onOpen={() => void storage.showInExplorer(path)}
            />
          ))}
        </div>
      )}
      <p className="mt-4 text-xs text-muted-foreground">{t('settings.storage.footer')}</p>
    </SettingsCard>
  );
}

interface StorageModePanelProps {
  locations: StorageLayout;
  action: StorageAction | null;
  onChangeStorage: () => void;
  onRestoreStorage: () => void;
}

export function StorageModePanel({
  locations,
  action,
  onChangeStorage,
  onRestoreStorage,
}: StorageModePanelProps) {
  const { t } = useI18n();
  const custom = locations.mode === 'custom';
  return (
    <div className="flex flex-wrap items-center justify-between gap-3 rounded-2xl border border-border/70 bg-background/30 p-4">
      <div className="min-w-0">
        <p className="text-xs text-muted-foreground">{t('settings.storage.current')}</p>
        <p className="text-sm font-medium">
          {t(custom ? 'settings.storage.custom' : 'settings.storage.default')}
        </p>
        {custom && locations.rootPath !== null && (
          <p className="font-mono text-xs break-all text-muted-foreground">{locations.rootPath}</p>
        )}
      </div>
      <div className="flex flex-wrap gap-2">
        {custom && (
          <Button
            variant="outline"
            disabled={action !== null}
            aria-busy={action === 'restore'}
            onClick={onRestoreStorage}
          >
            {action === 'restore' && (
              <LoaderCircle data-icon="inline-start" className="animate-spin" />
            )}
            {t(
              action === 'restore'
                ? 'settings.storage.restoring'
                : 'settings.storage.restoreDefault',
            )}
          </Button>
        )}
        <Button
          disabled={action !== null}
          aria-busy={action === 'change'}
          onClick={onChangeStorage}
        >
          {action === 'change' && (
            <LoaderCircle data-icon="inline-start" className="animate-spin" />
          )}
          {t(action === 'change' ? 'settings.storage.copying' : 'settings.storage.change')}
        </Button>
      </div>
    </div>
  );
}

interface StoragePathRowProps {
  label: string;
  path: string;
  copied: boolean;
  opening: boolean;
  onCopy: () => void;
  onOpen: () => void;
}

export function StoragePathRow({
  label,
  path,
  copied,
  opening,
  onCopy,
  onOpen,
}: StoragePathRowProps) {
  const { t } = useI18n();
  return (
    <div
      role="group"
      aria-label={label}
      className="flex items-center gap-3 rounded-2xl border border-border/50 px-4 py-3"
    >
      <div className="min-w-0 flex-1">
        <p className="text-xs text-muted-foreground">{label}</p>
        <p className="font-mono text-xs break-all">{path}</p>
      </div>
      <Button
        variant="ghost"
        size="icon-sm"
        title={t('settings.storage.openExplorer')}
        aria-label={t('settings.storage.openExplorer')}
        disabled={opening}
        onClick={onOpen}
      >
        <FolderOpen />
      </Button>
      <Button
        variant="ghost"
        size="icon-sm"
        title={t('settings.storage.copyPath')}
        aria-label={t('settings.storage.copyPath')}
        onClick={onCopy}
      >
        {copied ? <Check data-copied="true" /> : <Copy />}
      </Button>
    </div>
  );
}

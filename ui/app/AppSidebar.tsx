import {
  BookOpen,
  Brain,
  ChartColumn,
  Database,
  Earth,
  FileUp,
  House,
  Library,
  Moon,
  Plus,
  Settings,
  Sun,
  type LucideIcon,
} from 'lucide-react';
import { useState, type ChangeEvent } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { openImportExportFull } from '@/data/windowEvents';
import { useI18n } from '@/i18n/I18nProvider';
import { SUPPORTED_LANGUAGE_DEFINITIONS } from '@/i18n/languages';
import type { TranslationKey } from '@/i18n/translate';
import {
  getCachedSettings,
  saveSettings,
  type AppSettings,
  type SettingsLanguage,
  type Theme,
} from '@/settings/settings';
import { useSettings } from '@/settings/useSettings';
import { SECTION_LABEL_KEYS, type SectionId } from './sections';

const NAVIGATION: ReadonlyArray<{ id: SectionId; icon: LucideIcon }> = [
  { id: 'overview', icon: House },
  { id: 'learn', icon: BookOpen },
  { id: 'decks', icon: Library },
  { id: 'statistics', icon: ChartColumn },
  { id: 'settings', icon: Settings },
];

export interface AppSidebarProps {
  activeSection: SectionId;
  onSectionChange: (section: SectionId) => void;
}

export function AppSidebar({ activeSection, onSectionChange }: AppSidebarProps) {
  const { t } = useI18n();

  return (
    <aside className="flex h-full min-h-0 flex-col overflow-y-auto border-r border-sidebar-border bg-sidebar/85 px-3 py-5 text-sidebar-foreground backdrop-blur">
      <header className="flex items-center gap-3 px-1">
        <div className="grid size-9 shrink-0 place-items-center rounded-xl bg-brand/15 text-brand">
          <Brain className="size-6" strokeWidth={2.4} />
        </div>
        <div className="min-w-0">
          {/* Product title and tagline stay the same in every language. */}
          <h1 className="truncate text-lg font-semibold">KORVAN Dedod</h1>
          <p className="truncate text-xs text-muted-foreground">Smart learning, made simple.</p>
        </div>
      </header>

      <nav className="mt-7 flex flex-col gap-1">
        {NAVIGATION.map(({ id, icon: Icon }) => {
          const active = id === activeSection;
          return (
            <Button
              key={id}
              variant="ghost"
              aria-current={active ? 'page' : undefined}
              onClick={() => onSectionChange(id)}
              className={cn(
                'h-11 w-full justify-start gap-3 border text-sm',
                active
                  ? [
                      'border-brand/40 bg-brand text-white shadow-sm shadow-brand/25 hover:bg-brand/90 hover:text-white',
                      'dark:border-brand/30 dark:bg-brand/20 dark:hover:bg-brand/25',
                    ]
                  : [
                      'border-transparent text-foreground/70 hover:bg-brand/10 hover:text-foreground',
                      'dark:text-muted-foreground dark:hover:bg-white/5',
                    ],
              )}
            >
              <Icon className="size-4" />
              {t(SECTION_LABEL_KEYS[id])}
            </Button>
          );
        })}
      </nav>

      <SidebarQuickAccess
        onOpenLearn={() => onSectionChange('learn')}
        onOpenDecks={() => onSectionChange('decks')}
      />

      <div className="mt-auto flex flex-col gap-2 pt-6">
        <SidebarPreferences />
        <p className="flex items-center gap-2 px-1 text-[11px] text-muted-foreground">
          <Database className="size-3.5" />
          {t('sidebar.localStorage')}
        </p>
      </div>
    </aside>
  );
}

interface SidebarQuickAccessProps {
  onOpenLearn: () => void;
  onOpenDecks: () => void;
}

interface QuickAction {
  title: TranslationKey;
  subtitle: TranslationKey;
  icon: LucideIcon;
  run: () => void;
}

function SidebarQuickAccess({ onOpenLearn, onOpenDecks }: SidebarQuickAccessProps) {
  const { t } = useI18n();
  const actions: QuickAction[] = [
    { title: 'quick.continue', subtitle: 'quick.dueCards', icon: BookOpen, run: onOpenLearn },
    { title: 'quick.addContent', subtitle: 'quick.newDeckOrCards', icon: Plus, run: onOpenDecks },
    {
      title: 'quick.import',
      subtitle: 'quick.importHint',
      icon: FileUp,
      run: openImportExportFull,
    },
  ];

  return (
    <section className="mt-8">
      <h2 className="px-1 text-xs text-muted-foreground">{t('navigation.quickAccess')}</h2>
      <div className="mt-2 flex flex-col gap-2">
        {actions.map(({ title, subtitle, icon: Icon, run }) => (
          // A tile that acts as a button, not an ordinary button.
          <button
            key={title}
            type="button"
            onClick={run}
            className="flex w-full items-center gap-3 rounded-xl border bg-card/60 p-3 text-left transition duration-200 hover:border-brand/25 hover:bg-card hover:shadow-md"
          >
            <span className="grid size-8 shrink-0 place-items-center rounded-full bg-brand/20 text-brand">
              <Icon className="size-4" />
            </span>
            <span className="flex min-w-0 flex-col">
              <span className="truncate text-xs font-medium">{t(title)}</span>
              <span className="truncate text-xs text-muted-foreground">{t(subtitle)}</span>
            </span>
          </button>
        ))}
      </div>
    </section>
  );
}

/**
 * Language and theme, saved at once. The saved record is the cached one with one field
 * replaced, so a setting saved elsewhere meanwhile survives.
 */
function SidebarPreferences() {
  const { t } = useI18n();
  const shown = useSettings();
  const [busy, setBusy] = useState(false);

  const save = async (change: Partial<AppSettings>, failure: string) => {
    setBusy(true);
    try {
      await saveSettings({ ...getCachedSettings(), ...change });
    } catch (caught) {
      console.error(failure, caught);
    } finally {
      setBusy(false);
    }
  };

  const changeLanguage = (event: ChangeEvent<HTMLSelectElement>) => {
    const language = event.target.value as SettingsLanguage;
    if (busy || language === shown.language) return;
    void save({ language }, 'Failed to change language.');
  };

  const changeTheme = (theme: Theme) => {
    if (busy || theme === shown.theme) return;
    void save({ theme }, 'Failed to change theme.');
  };

  const ThemeIcon = shown.theme === 'dark' ? Moon : Sun;
  const row =
    'grid grid-cols-[28px_minmax(0,1fr)_104px] items-center gap-2 rounded-xl p-2 hover:bg-white/[0.025]';
  const badge = 'grid size-7 place-items-center rounded-lg bg-brand/20 text-brand';

  return (
    <div className="rounded-2xl border border-border/70 bg-card/35 p-1.5">
      <div className={row}>
        <span className={badge}>
          <Earth className="size-3.5" />
        </span>
        <label htmlFor="sidebar-language" className="truncate text-xs">
          {t('sidebar.preferences.language')}
        </label>
        <select
          id="sidebar-language"
          value={shown.language}
          disabled={busy}
          onChange={changeLanguage}
          className="h-8 rounded-lg border bg-background/55 px-2 text-[11px] font-medium outline-none focus:border-brand disabled:cursor-wait disabled:opacity-60"
        >
          {SUPPORTED_LANGUAGE_DEFINITIONS.map((definition) => (
            <option key={definition.code} value={definition.code}>
              {definition.nativeName}
            </option>
          ))}
        </select>
      </div>
      <div aria-hidden="true" className="mx-2 h-px bg-border/60" />
      <div className={row}>
        <span className={badge}>
          <ThemeIcon className="size-3.5" data-theme-icon={shown.theme} />
        </span>
        <span className="truncate text-xs">{t('sidebar.preferences.design')}</span>
        <div className="grid h-8 grid-cols-2 rounded-lg border p-0.5">
          {(['light', 'dark'] as const).map((theme) => {
            const label = t(theme === 'light' ? 'sidebar.theme.light' : 'sidebar.theme.dark');
            const current = theme === shown.theme;
            return (
              <Button
                key={theme}
                variant="ghost"
                title={label}
                aria-pressed={current}
                disabled={busy}
                onClick={() => changeTheme(theme)}
                className={cn(
                  'h-full rounded-md px-0 text-[10px] font-medium disabled:cursor-wait',
                  current
                    ? 'bg-brand text-white shadow-sm hover:bg-brand hover:text-white dark:hover:bg-brand'
                    : 'text-muted-foreground hover:bg-white/5 dark:hover:bg-white/5',
                )}
              >
                {label}
              </Button>
            );
          })}
        </div>
      </div>
    </div>
  );
}

import { useCallback, useEffect, useRef, useState } from 'react';
import {
  getCachedSettings,
  loadSettings,
  saveSettings,
  SETTINGS_CHANGED_EVENT,
  type AppSettings,
  type Theme,
} from '../data/settings';
import { AppSidebar } from './AppSidebar';
import { detectLanguage, I18nProvider, normalizeLanguage, useI18n } from './i18n';
import { openImportOnly } from './importExport';
import { OnboardingScreen } from './OnboardingScreen';
import { SECTION_LABEL_KEYS, type SectionId } from './sections';
import {
  announceMounted,
  applyDocumentSettings,
  isOnboardingCompleted,
  markOnboardingCompleted,
} from './startup';
import { cn } from './ui/cn';

const BACKGROUND = {
  background:
    'radial-gradient(circle at 22% 0%, rgba(124, 58, 237, 0.12), transparent 34%), radial-gradient(circle at 72% 15%, rgba(59, 130, 246, 0.08), transparent 30%), var(--background)',
};
const SHEEN = {
  backgroundImage: 'linear-gradient(to bottom, rgba(255, 255, 255, 0.012), transparent 28%)',
};

/** The browser's preferred languages; the shell hands the page the desktop's whole list. */
function preferredLanguages(): readonly string[] {
  if (navigator.languages.length > 0) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}

/**
 * The root: loads the settings and the onboarding flag, applies theme and language to the
 * document, and shows the onboarding of a first start or the workspace.
 */
export function App() {
  const [theme, setTheme] = useState<Theme>('dark');
  const [language, setLanguage] = useState<string>('de');
  const [ready, setReady] = useState(false);
  const [onboardingCompleted, setOnboardingCompleted] = useState(false);
  const [activeSection, setActiveSection] = useState<SectionId>('overview');
  const announced = useRef(false);

  useEffect(() => {
    if (announced.current) return;
    announced.current = true;
    announceMounted();
  }, []);

  useEffect(() => {
    let mounted = true;
    const start = async () => {
      try {
        const [settings, completed] = await Promise.all([loadSettings(), isOnboardingCompleted()]);
        if (!mounted) return;
        const startLanguage = completed
          ? settings.language
          : detectLanguage(preferredLanguages());
        setTheme(settings.theme);
        setLanguage(startLanguage);
        setOnboardingCompleted(completed);
        applyDocumentSettings({ theme: settings.theme, language: startLanguage });
      } catch (error) {
        console.error('Failed to load app startup state.', error);
      } finally {
        if (mounted) setReady(true);
      }
    };
    void start();

    const onSettingsChanged = (event: Event) => {
      const settings = (event as CustomEvent<AppSettings>).detail;
      setTheme(settings.theme);
      setLanguage(settings.language);
      applyDocumentSettings(settings);
    };
    window.addEventListener(SETTINGS_CHANGED_EVENT, onSettingsChanged);
    return () => {
      mounted = false;
      window.removeEventListener(SETTINGS_CHANGED_EVENT, onSettingsChanged);
    };
  }, []);

  const chooseLanguage = useCallback((code: string) => {
    setLanguage(code);
    document.documentElement.lang = code;
  }, []);

  const completeOnboarding = useCallback(async () => {
    const chosen = normalizeLanguage(language);
    await saveSettings({ ...getCachedSettings(), language: chosen });
    await markOnboardingCompleted();
    setOnboardingCompleted(true);
  }, [language]);

  let content;
  if (!ready) {
    content = (
      <div className={cn('grid h-full place-items-center')}>
        <div
          role="status"
          className={cn(
            'size-7 animate-spin rounded-full border-2 border-muted border-t-violet-400',
          )}
        />
      </div>
    );
  } else if (!onboardingCompleted) {
    content = (
      <OnboardingScreen
        language={normalizeLanguage(language)}
        onLanguageChange={chooseLanguage}
        onContinue={completeOnboarding}
        onImport={openImportOnly}
      />
    );
  } else {
    content = <Workspace activeSection={activeSection} onSectionChange={setActiveSection} />;
  }

  return (
    <I18nProvider language={language}>
      <div
        className={cn(
          'relative h-screen overflow-hidden text-foreground',
          theme === 'dark' && 'dark',
        )}
        style={BACKGROUND}
      >
        <div
          aria-hidden="true"
          className={cn('pointer-events-none absolute inset-0')}
          style={SHEEN}
        />
        <div className={cn('relative h-full')}>{content}</div>
        {/* The import and export dialog and the card-transfer dialog mount here, from the
            first render on, so that they can open over the onboarding too. */}
      </div>
    </I18nProvider>
  );
}

interface WorkspaceProps {
  activeSection: SectionId;
  onSectionChange: (section: SectionId) => void;
}

/** Sidebar, section and, from 1280 px, the right panel (below that mounted but hidden). */
function Workspace({ activeSection, onSectionChange }: WorkspaceProps) {
  return (
    <div
      className={cn(
        'grid h-full grid-cols-[250px_minmax(0,1fr)] xl:grid-cols-[260px_minmax(0,1fr)_320px]',
      )}
    >
      <AppSidebar activeSection={activeSection} onSectionChange={onSectionChange} />
      <main className={cn('min-h-0 min-w-0 overflow-y-auto bg-transparent')}>
        {/* Keyed, so that switching sections starts the screen afresh. */}
        <SectionScreen key={activeSection} section={activeSection} />
      </main>
      <div data-slot="right-column" className={cn('hidden min-h-0 border-l xl:block')}>
        <RightPanel />
      </div>
    </div>
  );
}

/** Until a section has its own screen, it shows its title. */
function SectionScreen({ section }: { section: SectionId }) {
  const { t } = useI18n();
  return (
    <section data-section={section} className={cn('p-8')}>
      <h2 className={cn('text-2xl font-semibold tracking-tight')}>
        {t(SECTION_LABEL_KEYS[section])}
      </h2>
    </section>
  );
}

/** The panel of cards due next; its contents come with the review data. */
function RightPanel() {
  const { t } = useI18n();
  return (
    <aside data-slot="right-panel" className={cn('h-full overflow-y-auto p-5')}>
      <h2 className={cn('text-sm font-semibold')}>{t('right.nextDue')}</h2>
    </aside>
  );
}

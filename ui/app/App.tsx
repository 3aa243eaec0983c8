import { type CSSProperties, useCallback, useEffect, useRef, useState } from 'react';
import { OnDemandPart } from '@/components/ui/onDemand';
import { cn } from '@/components/ui/cn';
import { ErrorBoundary } from '@/components/ui/errorBoundary';
import { openImportOnly } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { ImportExportHost } from '@/import-export/ImportExportHost';
import { detectLanguage, normalizeLanguage, type SupportedLanguage } from '@/i18n/languages';
import { DashboardPage } from '@/overview/DashboardPage';
import { getCachedSettings, loadSettings, saveSettings } from '@/settings/settings';
import { RightPanel } from '@/statistics/RightPanel';
import { useSettings } from '@/settings/useSettings';
import { CardTransferDialog } from '@/transfer/CardTransferDialog';
import { AppSidebar } from './AppSidebar';
import { OnboardingScreen } from './OnboardingScreen';
import { decksScreen, learnScreen, settingsScreen, statisticsScreen } from './screens';
import type { SectionId } from './sections';
import {
  announceMounted,
  applyDocumentSettings,
  isOnboardingCompleted,
  markOnboardingCompleted,
} from './startup';

// The window's backdrop: a faint sheen over the top 28 % and two glows, over the theme's colour.
// Each glow fades out at a share of the distance from its centre to the farthest corner (the
// window is the viewport), and each layer is sized to the area it tints: a software renderer
// shades every pixel of a layer at every repaint, so a whole-window layer that is transparent
// over most of the window would cost as much as one that tints all of it.
const BACKGROUND = {
  '--glow-violet': 'calc(0.34 * hypot(78vw, 100vh))',
  '--glow-blue': 'calc(0.3 * hypot(72vw, 85vh))',
  backgroundColor: 'var(--background)',
  backgroundImage: [
    'linear-gradient(to bottom, rgba(255, 255, 255, 0.012), transparent)',
    'radial-gradient(circle var(--glow-violet) at 50% 0%, rgba(124, 58, 237, 0.12), transparent)',
    'radial-gradient(circle var(--glow-blue) at 50% 50%, rgba(59, 130, 246, 0.08), transparent)',
  ].join(', '),
  backgroundPosition:
    '0 0, calc(22vw - var(--glow-violet)) 0, calc(72vw - var(--glow-blue)) calc(15vh - var(--glow-blue))',
  backgroundSize:
    '100% 28%, calc(2 * var(--glow-violet)) var(--glow-violet), calc(2 * var(--glow-blue)) calc(2 * var(--glow-blue))',
  backgroundRepeat: 'no-repeat',
} as CSSProperties;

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
  const settings = useSettings();
  // The language picked on the onboarding; it is stored only on continue, so until then it
  // overrides the stored one.
  const [onboardingLanguage, setOnboardingLanguage] = useState<SupportedLanguage | null>(null);
  const [ready, setReady] = useState(false);
  // The document follows theme and language once the start has read them, or once the user
  // has gone through the onboarding after a start that could not.
  const [documentFollows, setDocumentFollows] = useState(false);
  const [onboardingCompleted, setOnboardingCompleted] = useState(false);
  const [activeSection, setActiveSection] = useState<SectionId>('overview');
  const announced = useRef(false);
  const { theme } = settings;
  const language = onboardingLanguage ?? settings.language;

  useEffect(() => {
    if (announced.current) return;
    announced.current = true;
    announceMounted();
  }, []);

  useEffect(() => {
    let mounted = true;
    const start = async () => {
      try {
        const [, completed] = await Promise.all([loadSettings(), isOnboardingCompleted()]);
        if (!mounted) return;
        if (!completed) setOnboardingLanguage(detectLanguage(preferredLanguages()));
        setOnboardingCompleted(completed);
        setDocumentFollows(true);
      } catch (error) {
        console.error('Failed to load app startup state.', error);
      } finally {
        if (mounted) setReady(true);
      }
    };
    void start();
    return () => {
      mounted = false;
    };
  }, []);

  useEffect(() => {
    if (documentFollows) applyDocumentSettings({ theme, language });
  }, [documentFollows, theme, language]);

  const chooseLanguage = useCallback((code: SupportedLanguage) => {
    setOnboardingLanguage(code);
    document.documentElement.lang = code;
  }, []);

  const completeOnboarding = useCallback(async () => {
    const chosen = normalizeLanguage(language);
    await saveSettings({ ...getCachedSettings(), language: chosen });
    setDocumentFollows(true);
    await markOnboardingCompleted();
    setOnboardingCompleted(true);
    setOnboardingLanguage(null);
  }, [language]);

  let content;
  if (!ready) {
    content = (
      <div className="grid h-full place-items-center">
        <div
          role="status"
          className="size-7 animate-spin rounded-full border-2 border-muted border-t-violet-400"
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
        <div className="relative h-full">
          <ErrorBoundary region="window">{content}</ErrorBoundary>
        </div>
        {/* Mounted for the life of the window, before and during the onboarding alike: it
            shows nothing until a screen asks it to open. */}
        <ErrorBoundary region="import-export" floating>
          <ImportExportHost />
        </ErrorBoundary>
        {/* Mounted from the first render, so a transfer also shows over the onboarding. */}
        <ErrorBoundary region="transfer" floating>
          <CardTransferDialog />
        </ErrorBoundary>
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
  const openLearn = useCallback(() => onSectionChange('learn'), [onSectionChange]);
  const openOverview = useCallback(() => onSectionChange('overview'), [onSectionChange]);
  return (
    <div className="grid h-full grid-cols-[250px_minmax(0,1fr)] xl:grid-cols-[260px_minmax(0,1fr)_320px]">
      <ErrorBoundary region="sidebar">
        <AppSidebar activeSection={activeSection} onSectionChange={onSectionChange} />
      </ErrorBoundary>
      {/* The one page margin: every screen, the deck detail and the study session included,
          keeps this distance from the sidebar, the right panel and the window's edges. */}
      <main className="min-h-0 min-w-0 overflow-y-auto bg-transparent p-6 lg:p-8">
        {/* Keyed, so that switching sections starts the screen, and its boundary, afresh. */}
        <ErrorBoundary key={activeSection} region={activeSection} onLeave={openOverview}>
          <SectionScreen
            section={activeSection}
            onSectionChange={onSectionChange}
            onOpenLearn={openLearn}
          />
        </ErrorBoundary>
      </main>
      <div data-slot="right-column" className="hidden min-h-0 border-l xl:block">
        <ErrorBoundary region="right-panel">
          <RightPanel onOpenLearn={openLearn} />
        </ErrorBoundary>
      </div>
    </div>
  );
}

/** The screen of the active section. */
function SectionScreen({
  section,
  onSectionChange,
  onOpenLearn,
}: {
  section: SectionId;
  onSectionChange: (section: SectionId) => void;
  onOpenLearn: () => void;
}) {
  switch (section) {
    case 'overview':
      return (
        <DashboardPage onOpenLearn={onOpenLearn} onOpenDecks={() => onSectionChange('decks')} />
      );
    case 'learn':
      return <OnDemandPart part={learnScreen} props={{}} />;
    case 'decks':
      return <OnDemandPart part={decksScreen} props={{}} />;
    case 'statistics':
      return <OnDemandPart part={statisticsScreen} props={{ onOpenLearn }} />;
    case 'settings':
      return <OnDemandPart part={settingsScreen} props={{}} />;
  }
}

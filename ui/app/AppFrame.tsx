// What the root shows once the start has been read: the onboarding or the workspace, and the
// dialogs that float over both. A chunk of its own: the first paint is the root's spinner, and
// this loads while the start reads the settings.
import { useCallback } from 'react';
import { OnDemandPart } from '@/components/ui/onDemand';
import { ErrorBoundary } from '@/components/ui/errorBoundary';
import { openImportOnly } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { ImportExportHost } from '@/import-export/ImportExportHost';
import type { SupportedLanguage } from '@/i18n/languages';
import { DashboardPage } from '@/overview/DashboardPage';
import { RightPanel } from '@/statistics/RightPanel';
import { CardTransferDialog } from '@/transfer/CardTransferDialog';
import { AppSidebar } from './AppSidebar';
import { CollectionBusyLayer } from './CollectionBusyLayer';
import type { CollectionDamage } from '@/data/collectionCheck';
import { DamagedCollectionScreen } from './DamagedCollectionScreen';
import { OnboardingScreen } from './OnboardingScreen';
import { decksScreen, learnScreen, settingsScreen, statisticsScreen } from './screens';
import type { SectionId } from './sections';

export interface AppContentProps {
  language: SupportedLanguage;
  onboardingCompleted: boolean;
  /** A damaged collection shows its own screen instead of the onboarding or the workspace. */
  damage?: CollectionDamage | null;
  onLanguageChange: (code: SupportedLanguage) => void;
  onContinue: () => Promise<void>;
  activeSection: SectionId;
  onSectionChange: (section: SectionId) => void;
}

/** The onboarding of a first start, or the workspace; or what is wrong with the collection. */
export function AppContent({
  language,
  onboardingCompleted,
  damage = null,
  onLanguageChange,
  onContinue,
  activeSection,
  onSectionChange,
}: AppContentProps) {
  return (
    <I18nProvider language={language}>
      <ErrorBoundary region="window">
        {damage ? (
          <DamagedCollectionScreen damage={damage} />
        ) : onboardingCompleted ? (
          <Workspace activeSection={activeSection} onSectionChange={onSectionChange} />
        ) : (
          <OnboardingScreen
            language={language}
            onLanguageChange={onLanguageChange}
            onContinue={onContinue}
            onImport={openImportOnly}
          />
        )}
      </ErrorBoundary>
    </I18nProvider>
  );
}

/**
 * Mounted for the life of the window, over the onboarding and the workspace alike: each shows
 * nothing until it is asked to open (a screen's request, a transfer link).
 */
export function AppDialogs({ language }: { language: SupportedLanguage }) {
  return (
    <I18nProvider language={language}>
      <ErrorBoundary region="import-export" floating>
        <ImportExportHost />
      </ErrorBoundary>
      <ErrorBoundary region="transfer" floating>
        <CardTransferDialog />
      </ErrorBoundary>
      <ErrorBoundary region="collection-busy" floating>
        <CollectionBusyLayer />
      </ErrorBoundary>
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
          keeps this distance from the sidebar, the right panel and the window's edges.
          Its size comes from the grid alone (size and layout containment), so a change inside
          lays out and repaints this column only, not the window: without acceleration each
          repaint of the right panel's cards beside it costs tens of milliseconds. */}
      <main className="min-h-0 min-w-0 overflow-y-auto bg-transparent p-6 contain-size contain-layout lg:p-8">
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

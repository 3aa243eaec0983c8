// The workspace: the sidebar, the active section's screen and the right panel. A chunk of its
// own, so that a first start, which shows the onboarding, does not wait for its code.
import { useCallback } from 'react';
import { OnDemandPart } from '@/components/ui/onDemand';
import { prepareClassNames } from '@/components/ui/cn';
import { ErrorBoundary } from '@/components/ui/errorBoundary';
import { DashboardPage } from '@/overview/DashboardPage';
import { RightPanel } from '@/statistics/RightPanel';
import { AppSidebar } from './AppSidebar';
import { decksScreen, learnScreen, settingsScreen, statisticsScreen } from './screens';
import type { SectionId } from './sections';

export interface WorkspaceProps {
  activeSection: SectionId;
  onSectionChange: (section: SectionId) => void;
}

/**
 * Readies, as the workspace's code arrives, what its first render would otherwise build on the
 * way: on a returning start the figures are still being read then.
 */
export function prepareWorkspace(): void {
  prepareClassNames();
}

/** Sidebar, section and, from 1280 px, the right panel (below that mounted but hidden). */
export function Workspace({ activeSection, onSectionChange }: WorkspaceProps) {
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

// What the root shows once the start has been read: the onboarding, or the workspace or the
// damaged collection's screen (whose code the root hands in), and the dialogs that float over
// them. A chunk of its own: the first paint is the root's spinner, and this loads while the start
// reads the settings. It holds what a first start's screen needs and little more.
import type { ComponentType } from 'react';
import { prepareClassNames } from '@/components/ui/cn';
import { ErrorBoundary } from '@/components/ui/errorBoundary';
import { openImportOnly } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { ImportExportHost } from '@/import-export/ImportExportHost';
import type { SupportedLanguage } from '@/i18n/languages';
import { CardTransferDialog } from '@/transfer/CardTransferDialog';
import { CollectionBusyLayer } from './CollectionBusyLayer';
import type { CollectionDamage } from '@/data/collectionCheck';
import { OnboardingScreen } from './OnboardingScreen';
import type { SectionId } from './sections';
import type { WorkspaceProps } from './Workspace';

export interface AppContentProps {
  language: SupportedLanguage;
  onboardingCompleted: boolean;
  /** A damaged collection shows its own screen instead of the onboarding or the workspace. */
  damage?: CollectionDamage | null;
  /** That screen's component, from a chunk of its own; the root waits for it when it is due. */
  damagedScreen?: ComponentType<{ damage: CollectionDamage }> | null;
  onLanguageChange: (code: SupportedLanguage) => void;
  onContinue: () => Promise<void>;
  activeSection: SectionId;
  onSectionChange: (section: SectionId) => void;
  /** The workspace's component, from a chunk of its own; the root waits for it when it is due. */
  workspace: ComponentType<WorkspaceProps> | null;
}

/**
 * Readies, as this code arrives, what the workspace's first render would otherwise build on the
 * way: the start state is still being read then.
 */
export function prepareFrame(): void {
  prepareClassNames();
}

/** The onboarding of a first start, or the workspace; or what is wrong with the collection. */
export function AppContent({
  language,
  onboardingCompleted,
  damage = null,
  damagedScreen: DamagedScreen = null,
  onLanguageChange,
  onContinue,
  activeSection,
  onSectionChange,
  workspace: Workspace,
}: AppContentProps) {
  return (
    <I18nProvider language={language}>
      <ErrorBoundary region="window">
        {damage ? (
          DamagedScreen && <DamagedScreen damage={damage} />
        ) : onboardingCompleted ? (
          Workspace && <Workspace activeSection={activeSection} onSectionChange={onSectionChange} />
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

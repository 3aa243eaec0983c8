import { type CSSProperties, createElement, useCallback, useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { onDemand, useOnDemand } from '@/components/ui/onDemand';
import type { CollectionDamage } from '@/data/collectionCheck';
import { afterFirstScreen } from '@/data/firstScreen';
import { detectLanguage, normalizeLanguage, type SupportedLanguage } from '@/i18n/languages';
import { overviewAheadSettled } from '@/overview/startOverview';
import { getCachedSettings, saveSettings } from '@/settings/settings';
import { useSettings } from '@/settings/useSettings';
import type { SectionId } from './sections';
import {
  announceMounted,
  applyDocumentSettings,
  isReturningStart,
  markOnboardingCompleted,
  readCollectionCheck,
  readStart,
} from './startup';

// The onboarding and the floating dialogs' hosts: one chunk, fetched as the page starts and read
// by both parts, so it loads while the start reads the settings.
const appContent = onDemand(() =>
  import('./AppFrame').then((module) => {
    // A returning start readies the class merger while it reads the dashboard's figures; the
    // onboarding of a first start needs none.
    if (isReturningStart()) module.prepareFrame();
    return module.AppContent;
  }),
);
const appDialogs = onDemand(() => import('./AppFrame').then((module) => module.AppDialogs));
// The workspace, a chunk of its own: a first start shows the onboarding without it.
const workspacePart = onDemand(() =>
  import('./Workspace').then((module) => {
    module.prepareWorkspace();
    return module.Workspace;
  }),
);
// The damaged collection's screen, with the restore's readers and writers: seldom wanted.
const damagedPart = onDemand(() =>
  import('./DamagedCollectionScreen').then((module) => module.DamagedCollectionScreen),
);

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

/** The longest the workspace of a returning start waits for the dashboard's figures. */
const LONGEST_FIGURES_HOLD_MS = 1_000;

/**
 * A first start fetches the onboarding's chunk at once, before the root renders (the root would
 * ask for it only once mounted, a first render later), and the workspace once the onboarding
 * has painted, ready for its end. A returning start leaves both to the root: its splash and root
 * paint first, and its dashboard waits for its figures anyway.
 */
export function loadFirstScreenAhead(): void {
  if (isReturningStart()) return;
  appContent.load().catch(() => undefined);
  void afterFirstScreen().then(() => workspacePart.load().catch(() => undefined));
}

/** The browser's preferred languages; the shell hands the page the desktop's whole list. */
function preferredLanguages(): readonly string[] {
  if (navigator.languages.length > 0) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}

/**
 * The root: loads the settings and the onboarding flag, applies theme and language to the
 * document, and shows the onboarding of a first start or the workspace. Its first frame is the
 * background and a spinner; what follows comes from a chunk fetched as the page starts (or, in a test, as it mounts).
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
  // A damaged database file: its own screen, and nothing opens the file.
  const [damage, setDamage] = useState<CollectionDamage | null>(null);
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
      let show = () => {};
      try {
        const damaged = await readCollectionCheck();
        if (damaged) {
          const shown = detectLanguage(preferredLanguages());
          show = () => {
            setDamage(damaged);
            setOnboardingLanguage(shown);
            document.documentElement.lang = shown;
          };
        } else {
          const { onboardingCompleted: completed } = await readStart();
          // A returning start's dashboard shows its figures from its first frame: the workspace
          // waits for them (or their failure), which the backend is already answering; a
          // collection so large that they take long shows the workspace first.
          if (completed) await overviewAheadSettled(LONGEST_FIGURES_HOLD_MS);
          show = () => {
            if (!completed) setOnboardingLanguage(detectLanguage(preferredLanguages()));
            setOnboardingCompleted(completed);
            setDocumentFollows(true);
          };
        }
      } catch (error) {
        console.error('Failed to load app startup state.', error);
      }
      if (!mounted) return;
      // The first screen renders at once, before the next frame: while the splash fades out,
      // each frame repaints the whole window, and one more in front of the screen delays it.
      flushSync(() => {
        show();
        setReady(true);
      });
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

  // Each is the chunk's own component, the same object on every render once loaded. The chunk
  // is asked for at once: the first screen is in it.
  const content = useOnDemand(appContent, true);
  const dialogs = useOnDemand(appDialogs, true);
  // A returning start asks for the workspace as the root mounts, beside the chunk above.
  const [workspaceAhead] = useState(isReturningStart);
  const workspace = useOnDemand(
    workspacePart,
    ready && onboardingCompleted && !damage,
    workspaceAhead,
  );
  const damagedScreen = useOnDemand(damagedPart, damage !== null);
  // The spinner stays until the screen to show has its code.
  const shown = ready && content && (damage ? damagedScreen : workspace || !onboardingCompleted);
  const shownLanguage = normalizeLanguage(language);

  return (
    <div
      className={`relative h-screen overflow-hidden text-foreground${theme === 'dark' ? ' dark' : ''}`}
      style={BACKGROUND}
    >
      <div className="relative h-full">
        {shown ? (
          createElement(content, {
            language: shownLanguage,
            onboardingCompleted,
            damage,
            damagedScreen,
            onLanguageChange: chooseLanguage,
            onContinue: completeOnboarding,
            activeSection,
            onSectionChange: setActiveSection,
            workspace,
          })
        ) : (
          <div className="grid h-full place-items-center">
            <div
              role="status"
              className="size-7 animate-spin rounded-full border-2 border-muted border-t-violet-400"
            />
          </div>
        )}
      </div>
      {dialogs && !damage && createElement(dialogs, { language: shownLanguage })}
    </div>
  );
}

import { createElement, useCallback, useEffect, useRef, useState } from 'react';
import { onDemand, useOnDemand } from '@/components/ui/onDemand';
import { detectLanguage, normalizeLanguage, type SupportedLanguage } from '@/i18n/languages';
import { getCachedSettings, loadSettings, saveSettings } from '@/settings/settings';
import { useSettings } from '@/settings/useSettings';
import type { SectionId } from './sections';
import {
  announceMounted,
  applyDocumentSettings,
  isOnboardingCompleted,
  markOnboardingCompleted,
} from './startup';

// The onboarding, the workspace and the floating dialogs: one chunk, fetched as the root mounts
// and read by both parts, so it loads while the start reads the settings.
const appContent = onDemand(() => import('./AppFrame').then((module) => module.AppContent));
const appDialogs = onDemand(() => import('./AppFrame').then((module) => module.AppDialogs));

/**
 * A glow of the window's background: a circle gradient around (x vw, y vh), transparent from
 * `stop` % of its radius on, the radius reaching the window's farthest corner (as the keyword
 * form computes it). Beyond its last stop it paints nothing, yet shading the whole window for
 * it took most of a software-rendered frame; so it is painted into a tile that just holds its
 * visible disc (its reach rounded up to whole pixels), the same circle centred in it.
 */
interface Glow {
  color: string;
  stop: number;
  x: number;
  y: number;
}

const GLOWS: readonly Glow[] = [
  { color: 'rgba(124, 58, 237, 0.12)', stop: 34, x: 22, y: 0 },
  { color: 'rgba(59, 130, 246, 0.08)', stop: 30, x: 72, y: 15 },
];

/** The glows as background layers, in longhands: an engine without hypot() keeps the colour. */
function glowLayers(glows: readonly Glow[]) {
  const layers = glows.map(({ color, stop, x, y }) => {
    const radius = `hypot(${Math.max(x, 100 - x)}vw, ${Math.max(y, 100 - y)}vh)`;
    const reach = `round(up, ${stop / 100} * ${radius}, 1px)`;
    return {
      image: `radial-gradient(circle ${radius} at center, ${color}, transparent ${stop}%)`,
      position: `calc(${x}vw - ${reach}) calc(${y}vh - ${reach})`,
      size: `calc(2 * ${reach}) calc(2 * ${reach})`,
    };
  });
  return {
    backgroundImage: layers.map((layer) => layer.image).join(', '),
    backgroundPosition: layers.map((layer) => layer.position).join(', '),
    backgroundSize: layers.map((layer) => layer.size).join(', '),
    backgroundRepeat: 'no-repeat',
  };
}

// The root fills the window, so its percentages are the viewport's.
const BACKGROUND = { ...glowLayers(GLOWS), backgroundColor: 'var(--background)' };
// A faint light over the top 28 % of the window, painted into that strip alone.
const SHEEN = {
  backgroundImage: 'linear-gradient(to bottom, rgba(255, 255, 255, 0.012), transparent)',
  backgroundSize: '100% 28%',
  backgroundRepeat: 'no-repeat',
};

/** How long the parts behind the first frame wait for it at most (a hidden window has none). */
const FIRST_FRAME_WAIT_MS = 250;

/**
 * True once the first frame is on screen (two animation frames after mounting): the parts the
 * first frame does not show load after it, so their scripts do not hold it up.
 */
function useFirstFramePainted(): boolean {
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    const done = () => setPainted(true);
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(done);
    });
    const timer = window.setTimeout(done, FIRST_FRAME_WAIT_MS);
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, []);
  return painted;
}

/** The browser's preferred languages; the shell hands the page the desktop's whole list. */
function preferredLanguages(): readonly string[] {
  if (navigator.languages.length > 0) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}

/**
 * The root: loads the settings and the onboarding flag, applies theme and language to the
 * document, and shows the onboarding of a first start or the workspace. Its first frame is the
 * background and a spinner; what follows comes from a chunk loaded behind that frame.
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

  const firstFramePainted = useFirstFramePainted();
  // Each is the chunk's own component, the same object on every render once loaded.
  const content = useOnDemand(appContent, firstFramePainted);
  const dialogs = useOnDemand(appDialogs, firstFramePainted);
  const shownLanguage = normalizeLanguage(language);

  return (
    <div
      className={`relative h-screen overflow-hidden text-foreground${theme === 'dark' ? ' dark' : ''}`}
      style={BACKGROUND}
    >
      <div aria-hidden="true" className="pointer-events-none absolute inset-0" style={SHEEN} />
      <div className="relative h-full">
        {ready && content ? (
          createElement(content, {
            language: shownLanguage,
            onboardingCompleted,
            onLanguageChange: chooseLanguage,
            onContinue: completeOnboarding,
            activeSection,
            onSectionChange: setActiveSection,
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
      {dialogs && createElement(dialogs, { language: shownLanguage })}
    </div>
  );
}

// The screens behind the overview, each in a chunk of its own: the first paint needs only the
// frame and the overview. A screen loads when it is first opened, or earlier, once the start
// has settled, so that a first visit does not wait for its script.
import { onDemand } from '@/components/ui/onDemand';
import { afterFirstScreen } from '@/data/firstScreen';

export const decksScreen = onDemand(() =>
  import('@/decks/library/DecksPage').then((module) => module.DecksPage),
);
export const learnScreen = onDemand(() =>
  import('@/learn/LearnPage').then((module) => module.LearnPage),
);
export const statisticsScreen = onDemand(() =>
  import('@/statistics/StatisticsPage').then((module) => module.StatisticsPage),
);
export const settingsScreen = onDemand(() =>
  import('@/settings/SettingsPage').then((module) => module.SettingsPage),
);

/**
 * After the first screen has painted and the panel beside it asked for its figures: quiet enough
 * to parse the rest. (Counted from the start instead, a slow start parsed them in front of its
 * own first screen.)
 */
const PRELOAD_AFTER_MS = 500;

/** Fetches every screen's chunk a while after the start's first screen; answers a cancel. */
export function preloadScreensAfterStart(): () => void {
  let cancelled = false;
  let timer = 0;
  void afterFirstScreen().then(() => {
    if (cancelled) return;
    timer = window.setTimeout(() => {
      for (const screen of [learnScreen, decksScreen, statisticsScreen, settingsScreen]) {
        screen.load().catch((error: unknown) => {
          console.warn('[KORVAN Dedod] A screen could not be loaded ahead:', error);
        });
      }
    }, PRELOAD_AFTER_MS);
  });
  return () => {
    cancelled = true;
    window.clearTimeout(timer);
  };
}

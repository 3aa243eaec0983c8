import type { TranslationKey } from '@/i18n/translate';

/** The five screens of the workspace, in the sidebar's order. */
export type SectionId = 'overview' | 'learn' | 'decks' | 'statistics' | 'settings';

/** The label of each section in the navigation, which is also its title. */
export const SECTION_LABEL_KEYS: Readonly<Record<SectionId, TranslationKey>> = Object.freeze({
  overview: 'navigation.overview',
  learn: 'navigation.learn',
  decks: 'navigation.decks',
  statistics: 'navigation.statistics',
  settings: 'navigation.settings',
});

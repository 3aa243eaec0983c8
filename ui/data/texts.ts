// Translation for the data layer, which runs outside components. The language comes from the
// document element, which the application root sets from the settings.
//
// Until the application's dictionaries land, this holds only the keys the data layer itself
// needs, in German and English; the app's dictionaries and `normalizeLanguage` replace the
// table and the helpers below when they do.
import { useSyncExternalStore } from 'react';

/** The codes of the language registry, in registry order. */
export const LANGUAGE_CODES = ['de', 'en', 'fr', 'es'] as const;
export type LanguageCode = (typeof LANGUAGE_CODES)[number];

/** The languages that have a dictionary. */
export type SupportedLanguage = 'de' | 'en';

const TEXTS = {
  de: {
    'imageValidation.unsupportedType': 'Nur PNG, JPEG und WebP werden unterstützt.',
    'imageValidation.tooLarge': 'Das Bild darf maximal 10 MB groß sein.',
    'decks.errors.loadDecks': 'Decks konnten nicht geladen werden.',
    'decks.subjectAreas.errors.load': 'Fachgebiete konnten nicht geladen werden.',
    'decks.subjectAreas.errors.create':
      'Fachgebiet konnte nicht erstellt werden. Der Name ist möglicherweise bereits vergeben.',
    'decks.subjectAreas.errors.save': 'Fachgebiet konnte nicht gespeichert werden.',
    'decks.subjectAreas.errors.delete': 'Fachgebiet konnte nicht gelöscht werden.',
    'decks.subjectAreas.errors.order':
      'Die Reihenfolge der Fachgebiete konnte nicht gespeichert werden.',
    'decks.subjectAreas.errors.deckOrder':
      'Die Deck-Zuordnung oder Reihenfolge konnte nicht gespeichert werden.',
  },
  en: {
    'imageValidation.unsupportedType': 'Only PNG, JPEG and WebP are supported.',
    'imageValidation.tooLarge': 'The image must not exceed 10 MB.',
    'decks.errors.loadDecks': 'The decks could not be loaded.',
    'decks.subjectAreas.errors.load': 'Subject areas could not be loaded.',
    'decks.subjectAreas.errors.create':
      'The subject area could not be created. The name may already be in use.',
    'decks.subjectAreas.errors.save': 'The subject area could not be saved.',
    'decks.subjectAreas.errors.delete': 'The subject area could not be deleted.',
    'decks.subjectAreas.errors.order': 'The subject-area order could not be saved.',
    'decks.subjectAreas.errors.deckOrder': 'The deck assignment or order could not be saved.',
  },
} as const satisfies Record<SupportedLanguage, Record<string, string>>;

export type TextKey = keyof (typeof TEXTS)['de'];

export type TranslationParams = Record<string, string | number>;

/** "de" and "en" stay; every other code (also "fr", "es", "EN", "en-US") gives German. */
export function normalizeLanguage(code: string): SupportedLanguage {
  return code === 'de' || code === 'en' ? code : 'de';
}

export function translate(
  language: SupportedLanguage,
  key: TextKey,
  params?: TranslationParams,
): string {
  let text: string = TEXTS[language][key];
  if (!params) return text;
  for (const [name, value] of Object.entries(params)) {
    text = text.split(`{{${name}}}`).join(String(value));
  }
  return text;
}

/** The document element's language as a registry code; "de" when it is none of them. */
export function documentLanguage(): LanguageCode {
  const attribute = typeof document === 'undefined' ? '' : document.documentElement.lang;
  const code = attribute.trim().toLowerCase().split('-')[0];
  return (LANGUAGE_CODES as readonly string[]).includes(code) ? (code as LanguageCode) : 'de';
}

export function translateOutsideReact(key: TextKey, params?: TranslationParams): string {
  return translate(normalizeLanguage(documentLanguage()), key, params);
}

function subscribeToDocumentLanguage(onChange: () => void): () => void {
  const observer = new MutationObserver(onChange);
  observer.observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  return () => observer.disconnect();
}

/**
 * The active language for the data hooks: the document's, which the application root keeps in
 * step with the settings. Components re-render when it changes.
 */
export function useDocumentLanguage(): SupportedLanguage {
  return useSyncExternalStore(subscribeToDocumentLanguage, () =>
    normalizeLanguage(documentLanguage()),
  );
}

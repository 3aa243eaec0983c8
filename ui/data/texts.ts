// Translation for the data layer, which runs outside components. The language comes from the
// document element, which the application root sets from the settings; the texts are the
// application's dictionaries.
import { useSyncExternalStore } from 'react';
import {
  LANGUAGES,
  normalizeLanguage,
  translate,
  type LanguageCode,
  type SupportedLanguage,
  type TranslationKey,
  type TranslationParams,
} from '../app/i18n';

export { normalizeLanguage, translate };
export type { LanguageCode, SupportedLanguage, TranslationParams };
export type TextKey = TranslationKey;

/** The codes of the language registry, in registry order. */
export const LANGUAGE_CODES = Object.freeze(Object.keys(LANGUAGES) as LanguageCode[]);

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

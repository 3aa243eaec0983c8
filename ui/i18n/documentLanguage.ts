// Translation outside components (the data layer): the language comes from the document
// element, which the application root keeps in step with the settings.
import { useSyncExternalStore } from 'react';
import {
  isLanguageCode,
  normalizeLanguage,
  type LanguageCode,
  type SupportedLanguage,
} from './languages';
import { translate, type TranslationKey, type TranslationParams } from './translate';

/** The document element's language as a registry code; "de" when it is none of them. */
export function documentLanguage(): LanguageCode {
  const attribute = typeof document === 'undefined' ? '' : document.documentElement.lang;
  const code = attribute.trim().toLowerCase().split('-')[0];
  return isLanguageCode(code) ? code : 'de';
}

export function translateOutsideReact(key: TranslationKey, params?: TranslationParams): string {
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
  const current = () => normalizeLanguage(documentLanguage());
  // The same reading serves a render without a window (a benchmark's static markup).
  return useSyncExternalStore(subscribeToDocumentLanguage, current, current);
}

import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { getLanguageLocale, normalizeLanguage, type SupportedLanguage } from './languages';
import { translate, type Translate } from './translate';

export interface I18nContextValue {
  language: SupportedLanguage;
  /** The BCP 47 tag for formatting dates and numbers: "de-DE" or "en-US". */
  locale: string;
  t: Translate;
}

const I18nContext = createContext<I18nContextValue | null>(null);

export interface I18nProviderProps {
  /** Any code; languages without a dictionary show German. */
  language: string;
  children?: ReactNode;
}

export function I18nProvider({ language, children }: I18nProviderProps) {
  const normalized = normalizeLanguage(language);
  // Rebuilt only for another language, so the screens do not re-render with every root render.
  const value = useMemo<I18nContextValue>(
    () => ({
      language: normalized,
      locale: getLanguageLocale(normalized),
      t: (key, params) => translate(normalized, key, params),
    }),
    [normalized],
  );
  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18nContextValue {
  const value = useContext(I18nContext);
  if (!value) throw new Error('useI18n must be used inside I18nProvider.');
  return value;
}

export * from './languages';
export { DICTIONARIES, translate } from './translate';
export type { Translate, TranslationKey, TranslationParams } from './translate';
export { I18nProvider, useI18n } from './I18nProvider';
export type { I18nContextValue, I18nProviderProps } from './I18nProvider';
export { DICTIONARY_DE } from './de';
export { DICTIONARY_EN } from './en';

import { DICTIONARY_DE, type TranslationKey } from './de';
import { DICTIONARY_EN } from './en';
import type { SupportedLanguage } from './languages';

export type { TranslationKey } from './de';

/** Values for the `{{name}}` placeholders of a text. */
export type TranslationParams = Readonly<Record<string, string | number>>;

export type Translate = (key: TranslationKey, params?: TranslationParams) => string;

export const DICTIONARIES: Readonly<
  Record<SupportedLanguage, Readonly<Record<TranslationKey, string>>>
> = Object.freeze({ de: DICTIONARY_DE, en: DICTIONARY_EN });

/**
 * The text of `key` in `language`'s dictionary only, with every `{{name}}` replaced by its
 * parameter as plain text, parameter after parameter in the order given. Placeholders without
 * a parameter stay. A key missing from the dictionary (which no screen asks for) answers
 * itself.
 */
export function translate(
  language: SupportedLanguage,
  key: TranslationKey,
  params?: TranslationParams,
): string {
  const dictionary: Readonly<Record<string, string | undefined>> = DICTIONARIES[language];
  return fillPlaceholders(dictionary[key] ?? key, params);
}

/** Literal replacement, not a pattern: "$&" in a value stays "$&". */
export function fillPlaceholders(text: string, params?: TranslationParams): string {
  if (!params) return text;
  let filled = text;
  for (const [name, value] of Object.entries(params)) {
    filled = filled.split(`{{${name}}}`).join(String(value));
  }
  return filled;
}

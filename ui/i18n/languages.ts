// The language registry: every language the program knows, the two it has dictionaries for,
// and how a code from the desktop or from the settings row becomes one of those two.

export interface LanguageDefinition {
  code: string;
  bcp47: string;
  nativeName: string;
  englishName: string;
  enabled: boolean;
}

const LANGUAGES = {
  de: { code: 'de', bcp47: 'de-DE', nativeName: 'Deutsch', englishName: 'German', enabled: true },
  en: { code: 'en', bcp47: 'en-US', nativeName: 'English', englishName: 'English', enabled: true },
  fr: { code: 'fr', bcp47: 'fr-FR', nativeName: 'Français', englishName: 'French', enabled: false },
  es: { code: 'es', bcp47: 'es-ES', nativeName: 'Español', englishName: 'Spanish', enabled: false },
} as const satisfies Record<string, LanguageDefinition>;

export type LanguageCode = keyof typeof LANGUAGES;

/** Every registry code, in registry order: what the settings row may hold. */
const LANGUAGE_CODES: readonly LanguageCode[] = Object.freeze(
  Object.keys(LANGUAGES) as LanguageCode[],
);

/** The registry codes marked enabled: the languages with a dictionary. */
export type SupportedLanguage = {
  [Code in LanguageCode]: (typeof LANGUAGES)[Code]['enabled'] extends true ? Code : never;
}[LanguageCode];

/** The languages with a dictionary, in the order every language choice offers them. */
const SUPPORTED_LANGUAGES: readonly SupportedLanguage[] = Object.freeze(
  LANGUAGE_CODES.filter((code): code is SupportedLanguage => LANGUAGES[code].enabled),
);

type SupportedLanguageDefinition = LanguageDefinition & { code: SupportedLanguage };

export const SUPPORTED_LANGUAGE_DEFINITIONS: readonly SupportedLanguageDefinition[] = Object.freeze(
  SUPPORTED_LANGUAGES.map((code) => LANGUAGES[code]),
);

export function isLanguageCode(code: string): code is LanguageCode {
  return Object.hasOwn(LANGUAGES, code);
}

function isSupportedLanguage(code: string): code is SupportedLanguage {
  return (SUPPORTED_LANGUAGES as readonly string[]).includes(code);
}

/**
 * Exact comparison: "de" and "en" stay, everything else ("fr", "es", "EN", "en-US") shows
 * German.
 */
export function normalizeLanguage(code: string): SupportedLanguage {
  return isSupportedLanguage(code) ? code : 'de';
}

export function getLanguageLocale(code: LanguageCode): string {
  return LANGUAGES[code].bcp47;
}

/**
 * The first of the preferred languages that has a dictionary ("de-AT", " EN_gb " count as
 * "de" and "en"); German when none has.
 */
export function detectLanguage(tags: readonly string[]): SupportedLanguage {
  for (const tag of tags) {
    const primary = tag.trim().toLowerCase().split(/[-_]/, 1)[0];
    if (isSupportedLanguage(primary)) return primary;
  }
  return 'de';
}

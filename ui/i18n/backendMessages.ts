// A failure text of the backend in the user's language: the known beginning becomes its
// dictionary text, what varies inside it and the detail after it are kept (a nested failure of
// the backend's own is read the same way).
import { BACKEND_LABELS, BACKEND_TEXTS } from './backendTexts';
import type { SupportedLanguage } from './languages';
import { translate, type TranslationKey } from './translate';

interface Beginning {
  key: TranslationKey;
  expression: RegExp;
  names: string[];
  /** Characters of fixed text: the longer, the more specific. */
  weight: number;
}

const PLACEHOLDER = /\{\{([a-z])\}\}/g;

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function compile(name: string, german: string): Beginning {
  const names = [...german.matchAll(PLACEHOLDER)].map((match) => match[1]!);
  const fixed = german.split(PLACEHOLDER).filter((_part, index) => index % 2 === 0);
  return {
    key: `backend.${name}` as TranslationKey,
    expression: new RegExp(`^${fixed.map(escape).join('(.+?)')}`, 's'),
    names,
    weight: fixed.join('').length,
  };
}

const opensWithName = (beginning: Beginning) => beginning.expression.source.startsWith('^(.+?)');

// A beginning that opens with fixed text is tried before one that opens with a name or an id
// (which would otherwise take any text in front of its fixed part), the most specific first.
const BEGINNINGS = Object.entries(BACKEND_TEXTS)
  .map(([name, [german]]) => compile(name, german))
  .sort((a, b) => Number(opensWithName(a)) - Number(opensWithName(b)) || b.weight - a.weight);

const LABELS = Object.entries(BACKEND_LABELS)
  .map(([name, [german]]) => ({ german, key: `backend.label.${name}` as TranslationKey }))
  .sort((a, b) => b.german.length - a.german.length);

/** Nested failures are read this deep; what lies further in stays as the backend said it. */
const MAX_NESTING = 6;

/** A record's name ("Karte 12ab") with its label in the language; any other text as a failure. */
function localizeValue(language: SupportedLanguage, value: string, depth: number): string {
  for (const { german, key } of LABELS) {
    if (value === german) return translate(language, key);
    if (value.startsWith(`${german} `)) {
      return `${translate(language, key)}${value.slice(german.length)}`;
    }
  }
  return localize(language, value, depth);
}

function localize(language: SupportedLanguage, text: string, depth: number): string {
  if (depth > MAX_NESTING || text === '') return text;
  for (const beginning of BEGINNINGS) {
    const match = beginning.expression.exec(text);
    if (!match) continue;
    const params = Object.fromEntries(
      beginning.names.map((name, index) => [
        name,
        localizeValue(language, match[index + 1]!, depth + 1),
      ]),
    );
    const rest = text.slice(match[0].length);
    return translate(language, beginning.key, params) + localize(language, rest, depth + 1);
  }
  return text;
}

/**
 * `text` as the user should read it: a known backend text in `language`, with its variable
 * parts and detail kept; any other text unchanged. German gives the backend's own text back.
 */
export function localizeBackendText(language: SupportedLanguage, text: string): string {
  return localize(language, text, 0);
}

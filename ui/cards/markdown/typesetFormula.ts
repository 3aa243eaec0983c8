import type { Element } from 'hast';
import katex, { type KatexOptions } from 'katex';
import { BoundedCache } from './boundedCache';

// Sizes (\rule, \kern, …) up to 20 em and a bounded number of macro expansions: a formula from
// outside must not draw a block a million pixels tall or expand itself without end.
const KATEX_OPTIONS: KatexOptions = { maxSize: 20, maxExpand: 500 };

/** Characters of typeset HTML kept: a formula sheet repeats its symbols across cards. */
const CACHE_CHARACTERS = 8_000_000;

const cache = new BoundedCache<string, Element>(CACHE_CHARACTERS, (element) =>
  typeof element.properties.dataKatex === 'string' ? element.properties.dataKatex.length : 64,
);

const escapeHtml = (text: string) => text.replace(/[&<>"]/g, (char) => `&#${char.charCodeAt(0)};`);

/**
 * KaTeX's HTML for `source`, as rehype-katex draws it: a formula that fails in strict mode is
 * typeset again with complaints ignored and errors drawn in place (its source in red with the
 * message as tooltip).
 */
function katexHtml(source: string, displayMode: boolean): string {
  try {
    return katex.renderToString(source, { ...KATEX_OPTIONS, displayMode, throwOnError: true });
  } catch (error) {
    try {
      return katex.renderToString(source, {
        ...KATEX_OPTIONS,
        displayMode,
        strict: 'ignore',
        throwOnError: false,
      });
    } catch {
      return (
        `<span class="katex-error" style="color:#cc0000" title="${escapeHtml(String(error))}">` +
        `${escapeHtml(source)}</span>`
      );
    }
  }
}

/**
 * The element standing for a typeset formula: a span whose `dataKatex` holds KaTeX's HTML, which
 * the view inserts as it is (markdown cannot make that property: raw HTML stays text). Cached by
 * source and mode; the same element is returned for the same formula.
 */
export function typesetFormula(source: string, displayMode: boolean): Element {
  const key = `${displayMode ? 'D' : 'I'}${source}`;
  const cached = cache.get(key);
  if (cached) return cached;
  const element: Element = {
    type: 'element',
    tagName: 'span',
    properties: { dataKatex: katexHtml(source, displayMode) },
    children: [],
  };
  cache.set(key, element);
  return element;
}

/** KaTeX's HTML for `source`, cached as `typesetFormula`'s. */
export function typesetHtml(source: string, displayMode: boolean): string {
  return typesetFormula(source, displayMode).properties.dataKatex as string;
}

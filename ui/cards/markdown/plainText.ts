// One-line plain texts of card sources for the item rows: markdown, cloze markers and TeX math
// reduced to what a reader would see, without rendering anything.

export const SUPERSCRIPT_CHARACTERS: Readonly<Record<string, string>> = Object.freeze({
  '0': '⁰',
  '1': '¹',
  '2': '²',
  '3': '³',
  '4': '⁴',
  '5': '⁵',
  '6': '⁶',
  '7': '⁷',
  '8': '⁸',
  '9': '⁹',
  '+': '⁺',
  '-': '⁻',
  '=': '⁼',
});

export const TEX_SYMBOL_CHARACTERS: Readonly<Record<string, string>> = Object.freeze({
  alpha: 'α',
  beta: 'β',
  gamma: 'γ',
  delta: 'δ',
  epsilon: 'ε',
  theta: 'θ',
  lambda: 'λ',
  mu: 'μ',
  pi: 'π',
  rho: 'ρ',
  sigma: 'σ',
  tau: 'τ',
  phi: 'φ',
  omega: 'ω',
  Gamma: 'Γ',
  Delta: 'Δ',
  Theta: 'Θ',
  Lambda: 'Λ',
  Pi: 'Π',
  Sigma: 'Σ',
  Phi: 'Φ',
  Omega: 'Ω',
  pm: '±',
  times: '×',
  cdot: '·',
  div: '÷',
  neq: '≠',
  le: '≤',
  leq: '≤',
  ge: '≥',
  geq: '≥',
  approx: '≈',
  infty: '∞',
  sum: '∑',
  prod: '∏',
  int: '∫',
  degree: '°',
});

// Own keys only: a command such as \constructor must not find Object's prototype.
const texSymbols = new Map(Object.entries(TEX_SYMBOL_CHARACTERS));

export function toSuperscript(text: string): string {
  return Array.from(text, (character) => SUPERSCRIPT_CHARACTERS[character] ?? character).join('');
}

/** Applies a pattern a fixed number of times, so nested groups resolve from the inside out. */
function repeatReplace(
  text: string,
  pattern: RegExp,
  replacement: (...groups: string[]) => string,
  times: number,
): string {
  let result = text;
  for (let round = 0; round < times; round += 1) {
    result = result.replace(pattern, (_match, ...groups: string[]) => replacement(...groups));
  }
  return result;
}

const SQRT = /\\sqrt\s*\{([^{}]*)\}/g;
const FRAC = /\\frac\s*\{([^{}]*)\}\s*\{([^{}]*)\}/g;
const COMMAND = /\\([A-Za-z]+)\b/g;
const BRACED_SUPERSCRIPT = /\^\{([0-9+\-=]+)\}/g;
const DIGIT_SUPERSCRIPT = /\^(\d+)/g;
const BRACED_SUBSCRIPT = /_\{([^{}]*)\}/g;

/** A readable rendering of TeX source: roots, fractions, symbols and superscripts. */
export function latexToPlainText(text: string): string {
  let result = text.trim();
  result = repeatReplace(result, SQRT, (argument) => `√(${argument})`, 4);
  result = repeatReplace(result, FRAC, (above, below) => `${above} / ${below}`, 4);
  result = result.replace(COMMAND, (_match, name: string) => texSymbols.get(name) ?? name);
  result = result.replace(BRACED_SUPERSCRIPT, (_match, group: string) => toSuperscript(group));
  result = result.replace(DIGIT_SUPERSCRIPT, (_match, digits: string) => toSuperscript(digits));
  return result
    .replace(BRACED_SUBSCRIPT, '_$1')
    .replace(/[{}]/g, '')
    .replace(/\\[,;]/g, ' ')
    .replace(/\\!/g, '');
}

const CLOZE_MARKER = /\{\{[cC]\d+::([^}:]*)(?:::[^}]*)?\}\}/g;
const DISPLAY_MATH = /\$\$([\s\S]+?)\$\$/g;
const INLINE_MATH = /\$([^$\n]+)\$/g;
const IMAGE_LINK = /!\[([^\]]*)\]\([^)]*\)/g;
const LINK = /\[([^\]]*)\]\([^)]*\)/g;
const TABLE_CELL = '[ \\t]*:?-{3,}:?[ \\t]*';
const TABLE_SEPARATOR = new RegExp(
  `^[ \\t]*\\|?${TABLE_CELL}(?:\\|${TABLE_CELL})+\\|?[ \\t]*$`,
  'gm',
);
const LINE_MARKERS = [/^ {0,3}#{1,6}[ \t]/gm, /^>[ \t]?/gm, /^[-+*][ \t]/gm, /^\d+\.[ \t]/gm];

const mathText = (_match: string, inner: string) => ` ${latexToPlainText(inner)} `;

/**
 * How much of a source one pass reads. A label is one truncated line, so its start is all that
 * shows; reading a bounded piece keeps a hostile card (100,000 × `[x` took seconds through the
 * link pattern) from freezing a list, and no real card's visible start changes.
 */
const LABEL_SOURCE_CHUNK = 2_000;

/** One line of plain text from card markdown; "" for blank input. */
export function markdownToPlainText(text: string): string {
  // A start that holds only images or markup reads on, piece by piece, until text shows; a
  // piece ends at a line break where it has one, so an image link is not cut in two.
  for (let start = 0; start < text.length;) {
    let end = start + LABEL_SOURCE_CHUNK;
    if (end < text.length) {
      const lineEnd = text.lastIndexOf('\n', end);
      if (lineEnd > start) end = lineEnd + 1;
    }
    const line = chunkToPlainText(text.slice(start, end));
    if (line !== '') return line;
    start = end;
  }
  return '';
}

function chunkToPlainText(text: string): string {
  if (text.trim() === '') return '';
  let result = text
    .replace(CLOZE_MARKER, '$1')
    .replace(DISPLAY_MATH, mathText)
    .replace(INLINE_MATH, mathText)
    .replace(IMAGE_LINK, '$1')
    .replace(LINK, '$1')
    .replace(TABLE_SEPARATOR, ' ')
    .replace(/\|/g, ' · ');
  for (const marker of LINE_MARKERS) result = result.replace(marker, '');
  return result
    .replace(/\*\*([^*]+)\*\*/g, '$1')
    .replace(/__([^_]+)__/g, '$1')
    .replace(/~~([^~]+)~~/g, '$1')
    .replace(/`([^`]+)`/g, '$1')
    .replace(/[*_]/g, '')
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

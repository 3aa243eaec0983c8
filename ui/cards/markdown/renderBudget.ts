// The budget a card text must keep to be parsed as markdown. Card texts arrive from imports,
// backups and transfers; the markdown and math parsers take time that grows faster than the
// text for deep nesting and long runs of delimiters (20,000 nested quotes froze the window for
// minutes, 500 nested braces overflowed the stack). One linear scan decides before any parsing;
// the limits lie far beyond what a card written by hand holds.

export const RENDER_LIMITS = {
  /** Characters of the whole text. */
  length: 100_000,
  /** Lines of the whole text. */
  lines: 5_000,
  /** Block quote and list markers (with the indentation before them) opening one line. */
  lineNesting: 32,
  /** Open brackets of any kind `{ ( [` at one point (math groups, links, parentheses). */
  bracketNesting: 32,
  /** `*` and `~`, whose runs the emphasis and strikethrough rules pair up. */
  emphasisMarks: 1_000,
  /** `_`, which code and identifiers hold more often. */
  underscores: 2_000,
  /** `[`, which starts links, footnotes and task boxes. */
  openBrackets: 1_000,
  /** Backticks. */
  backticks: 2_000,
  /** `$`, two per formula. */
  dollars: 400,
  /** Backslashes: TeX commands and escapes. */
  backslashes: 3_000,
  /** Table cell borders. */
  pipes: 2_000,
} as const;

/** Characters an over-budget text shows as plain text; beyond them it is cut, with a notice. */
export const PLAIN_TEXT_LIMIT = 100_000;

export type RenderBudgetExcess = keyof typeof RENDER_LIMITS;

const OPENERS = new Set(['{', '(', '[']);
const CLOSERS = new Set(['}', ')', ']']);

/** The length of a list marker (with its space) at `index`, or 0 when none starts there. */
function listMarkerLength(text: string, index: number): number {
  const first = text[index];
  const after = (at: number) => at >= text.length || text[at] === ' ' || text[at] === '\t';
  if ((first === '-' || first === '*' || first === '+') && after(index + 1)) return 2;
  let at = index;
  while (at < text.length && at - index < 9 && text[at]! >= '0' && text[at]! <= '9') at += 1;
  if (at > index && (text[at] === '.' || text[at] === ')') && after(at + 1)) return at + 2 - index;
  return 0;
}

/**
 * How deep the container markers opening the line at `start` nest: each `>` and each list
 * marker counts one, and so do every two columns of indentation before one of them.
 */
function lineNesting(text: string, start: number): number {
  let depth = 0;
  let at = start;
  let indent = 0;
  while (at < text.length) {
    const char = text[at];
    if (char === ' ') {
      indent += 1;
      at += 1;
    } else if (char === '\t') {
      indent += 4;
      at += 1;
    } else if (char === '>') {
      depth += 1 + Math.floor(indent / 2);
      indent = 0;
      at += 1;
    } else {
      const marker = listMarkerLength(text, at);
      if (marker === 0) break;
      depth += 1 + Math.floor(indent / 2);
      indent = 0;
      at += marker;
    }
  }
  return depth;
}

/** The first limit the text exceeds, or null when it may be parsed as markdown. */
export function renderBudgetExcess(text: string): RenderBudgetExcess | null {
  if (text.length > RENDER_LIMITS.length) return 'length';
  const counts = {
    lines: 1,
    emphasisMarks: 0,
    underscores: 0,
    openBrackets: 0,
    backticks: 0,
    dollars: 0,
    backslashes: 0,
    pipes: 0,
  };
  let brackets = 0;
  let maxBrackets = 0;
  let maxLineNesting = lineNesting(text, 0);
  for (let index = 0; index < text.length; index += 1) {
    const char = text[index]!;
    if (char === '\n') {
      counts.lines += 1;
      maxLineNesting = Math.max(maxLineNesting, lineNesting(text, index + 1));
    } else if (OPENERS.has(char)) {
      brackets += 1;
      maxBrackets = Math.max(maxBrackets, brackets);
      if (char === '[') counts.openBrackets += 1;
    } else if (CLOSERS.has(char)) {
      brackets = Math.max(0, brackets - 1);
    } else if (char === '*' || char === '~') counts.emphasisMarks += 1;
    else if (char === '_') counts.underscores += 1;
    else if (char === '`') counts.backticks += 1;
    else if (char === '$') counts.dollars += 1;
    else if (char === '\\') counts.backslashes += 1;
    else if (char === '|') counts.pipes += 1;
  }
  if (maxLineNesting > RENDER_LIMITS.lineNesting) return 'lineNesting';
  if (maxBrackets > RENDER_LIMITS.bracketNesting) return 'bracketNesting';
  for (const [key, count] of Object.entries(counts) as [keyof typeof counts, number][]) {
    if (count > RENDER_LIMITS[key]) return key;
  }
  return null;
}

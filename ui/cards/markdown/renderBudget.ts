// The structural budget a card text must keep before it is parsed at all. How long parsing and
// typesetting take is bounded by time (the markdown worker is given up on); what no time limit
// catches is depth: the parsers recurse, and 500 nested braces overflowed the stack, while
// 20,000 nested quotes froze the parser for minutes. One linear scan decides before parsing.

export const RENDER_LIMITS = {
  /** Characters of the whole text: beyond them the drawn tree would pass the page's limits. */
  length: 100_000,
  /** Block quote and list markers (with the indentation before them) opening one line. */
  lineNesting: 32,
  /** Open brackets of any kind `{ ( [` at one point (math groups, links, parentheses). */
  bracketNesting: 32,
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
  let brackets = 0;
  let maxBrackets = 0;
  let maxLineNesting = lineNesting(text, 0);
  for (let index = 0; index < text.length; index += 1) {
    const char = text[index]!;
    if (char === '\n') {
      maxLineNesting = Math.max(maxLineNesting, lineNesting(text, index + 1));
    } else if (OPENERS.has(char)) {
      brackets += 1;
      maxBrackets = Math.max(maxBrackets, brackets);
    } else if (CLOSERS.has(char)) {
      brackets = Math.max(0, brackets - 1);
    }
  }
  if (maxLineNesting > RENDER_LIMITS.lineNesting) return 'lineNesting';
  if (maxBrackets > RENDER_LIMITS.bracketNesting) return 'bracketNesting';
  return null;
}

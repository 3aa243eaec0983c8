import type { FormulaSource } from './markdownMessages';

// A quick look for inline formulas in a card text, before and without parsing it: runs of `$`
// closed by a run of the same length on the same line, as the math parser reads them, with
// backslash escapes and code spans stepped over. It may read a text otherwise than the parser
// (a pipe of a table cell inside a formula, a formula over two lines); what it finds is only
// typeset ahead, and the parse decides what is drawn.

/** A line opening or closing a math or code fence: what it fences is not read. */
const FENCE = /^ {0,3}(\$\$|```|~~~)/;

/**
 * Where the run of exactly `length` times `mark` after `from` in `line` begins, or -1. Lengths
 * found closed by nothing are remembered in `unclosed`, so that a line of unclosed runs of many
 * lengths is read once per length, not once per run.
 */
function closingRun(
  line: string,
  mark: string,
  length: number,
  from: number,
  unclosed: Set<string>,
): number {
  const kind = `${mark}${length}`;
  if (unclosed.has(kind)) return -1;
  for (let at = line.indexOf(mark, from); at !== -1; at = line.indexOf(mark, at)) {
    let end = at;
    while (line[end] === mark) end += 1;
    if (end - at === length) return at;
    at = end;
  }
  unclosed.add(kind);
  return -1;
}

/** One space on each side is padding, as in a code span, unless the formula is all spaces. */
function withoutPadding(content: string): string {
  if (content.length >= 2 && content.startsWith(' ') && content.endsWith(' ') && content.trim()) {
    return content.slice(1, -1);
  }
  return content;
}

/** The inline formulas `text` seems to hold, in order (a formula met twice, twice). */
export function scanFormulas(text: string): FormulaSource[] {
  const found: FormulaSource[] = [];
  let fence: string | undefined;
  for (const line of text.split('\n')) {
    const mark = FENCE.exec(line)?.[1];
    if (mark !== undefined && (fence === undefined || fence === mark)) {
      fence = fence === undefined ? mark : undefined;
      continue;
    }
    if (fence !== undefined) continue;
    const unclosed = new Set<string>();
    let at = 0;
    while (at < line.length) {
      const char = line[at];
      if (char === '\\') {
        at += 2;
        continue;
      }
      if (char !== '$' && char !== '`') {
        at += 1;
        continue;
      }
      let end = at;
      while (line[end] === char) end += 1;
      const close = closingRun(line, char, end - at, end, unclosed);
      if (close === -1) {
        at = end;
        continue;
      }
      if (char === '$') found.push([withoutPadding(line.slice(end, close)), false]);
      at = close + (end - at);
    }
  }
  return found;
}

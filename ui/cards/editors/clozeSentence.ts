// Where the gap of a cloze question sits: the sentence that holds its marker, and the text
// before and after it.

/** A "[…]" marker (at least one character, no "]" inside) between backticks or "**". */
export const GAP_MARKER_PATTERN = /(?:`|\*\*)\[[^\]]+\](?:`|\*\*)/;

/** A marker in "**" on both sides becomes the same marker in backticks (a code span). */
export function normalizeGapMarkers(text: string): string {
  return text.replace(/\*\*(\[[^\]]+\])\*\*/g, '`$1`');
}

const SENTENCE_END = new Set(['.', '!', '?']);
const isWhitespace = (char: string | undefined) => char !== undefined && /\s/.test(char);

/** Just after the line feed or the sentence end before `position`; else 0. */
export function findSentenceStart(text: string, position: number): number {
  for (let index = position - 1; index >= 0; index--) {
    const char = text[index];
    if (char === '\n') return index + 1;
    if (SENTENCE_END.has(char) && isWhitespace(text[index + 1])) return index + 1;
  }
  return 0;
}

/** Before the next line feed, or just after the next sentence end from `position`; else the end. */
export function findSentenceEnd(text: string, position: number): number {
  for (let index = position; index < text.length; index++) {
    const char = text[index];
    if (char === '\n') return index;
    if (SENTENCE_END.has(char) && (index + 1 === text.length || isWhitespace(text[index + 1]))) {
      return index + 1;
    }
  }
  return text.length;
}

export interface SplitSentence {
  before: string;
  activeSentence: string;
  after: string;
}

export function splitActiveSentence(question: string): SplitSentence {
  const text = normalizeGapMarkers(question);
  const marker = GAP_MARKER_PATTERN.exec(text);
  if (!marker) return { before: '', activeSentence: text.trim(), after: '' };
  const start = findSentenceStart(text, marker.index);
  const end = findSentenceEnd(text, marker.index + marker[0].length);
  return {
    before: text.slice(0, start).trim(),
    activeSentence: text.slice(start, end).trim(),
    after: text.slice(end).trim(),
  };
}

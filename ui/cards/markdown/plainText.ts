// One-line plain texts of card sources for the item rows: markdown, cloze markers and TeX math
// reduced to what a reader would see, without rendering anything.
import { parseClozeAt } from '../cloze';
import { latexToPlainText } from './texText';

export {
  latexToPlainText,
  SUBSCRIPT_CHARACTERS,
  SUPERSCRIPT_CHARACTERS,
  TEX_SYMBOL_CHARACTERS,
  toSuperscript,
} from './texText';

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

/** Marks where a formula's text goes back in, so the markdown steps leave it alone. */
const HELD_OPEN = '\uE000';
const HELD_CLOSE = '\uE001';
const HELD = /\uE000(\d+)\uE001/g;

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

/** Each cloze mark as its answer; the hint goes. Marks are read as the cards read them. */
function clozeAnswers(text: string): string {
  let result = '';
  let from = 0;
  for (let at = text.indexOf('{{', from); at !== -1; at = text.indexOf('{{', at + 1)) {
    const deletion = text[at + 2] === 'c' || text[at + 2] === 'C' ? clozeAt(text, at) : null;
    if (!deletion) continue;
    result += text.slice(from, at) + deletion.answer;
    from = deletion.end;
    at = deletion.end - 1;
  }
  return result + text.slice(from);
}

/** A cloze mark at `at`; the letter may be in either case. */
function clozeAt(text: string, at: number) {
  if (text[at + 2] === 'c') return parseClozeAt(text, at);
  const lower = `{{c${text.slice(at + 3)}`;
  const deletion = parseClozeAt(lower, 0);
  return deletion && { ...deletion, end: deletion.end + at };
}

function chunkToPlainText(source: string): string {
  if (source.trim() === '') return '';
  const formulas: string[] = [];
  const hold = (_match: string, inner: string) => {
    formulas.push(latexToPlainText(inner));
    return ` ${HELD_OPEN}${formulas.length - 1}${HELD_CLOSE} `;
  };
  let result = clozeAnswers(source.replace(/[\uE000\uE001]/g, ''))
    .replace(DISPLAY_MATH, hold)
    .replace(INLINE_MATH, hold)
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
    .replace(HELD, (_match, index: string) => formulas[Number(index)] ?? '')
    .replace(/\s+/g, ' ')
    .trim();
}

// Splitting CSV and TSV text into rows of fields. A double quote opens quoting only as the
// first character of a field; anywhere else it is a literal character, so that `5" phone`
// stays one field and cannot swallow the rows after it.
import { isBlank } from '@/data/whiteSpace';
import { ImportExportError } from './errors';

export type Delimiter = '\t' | ';' | ',';

const CANDIDATES: readonly Delimiter[] = ['\t', ';', ','];
const QUOTE = '"';
const QUOTE_CODE = 0x22;
const CR = 0x0d;
const LF = 0x0a;

function withoutByteOrderMark(text: string): string {
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
}

/** The text up to the first LF (a CR before it dropped); a lone CR does not end the line. */
function firstLine(text: string): string {
  const end = text.indexOf('\n');
  if (end < 0) return text;
  return text.slice(0, end > 0 && text[end - 1] === '\r' ? end - 1 : end);
}

/** How often `delimiter` separates fields of `line`, read with the tokenizer's quoting rule. */
function countOutsideQuotes(line: string, delimiter: Delimiter): number {
  let count = 0;
  let quoted = false;
  let fieldStart = true;
  for (let i = 0; i < line.length; i++) {
    const char = line[i];
    if (quoted) {
      if (char !== QUOTE) continue;
      if (line[i + 1] === QUOTE) i += 1;
      else quoted = false;
    } else if (char === delimiter) {
      count += 1;
      fieldStart = true;
      continue;
    } else if (char === QUOTE && fieldStart) {
      quoted = true;
    }
    fieldStart = false;
  }
  return count;
}

/** TAB, ";" or ",": the one found most often in the first line (a tie to the earlier one). */
export function detectDelimiter(text: string): Delimiter {
  const line = firstLine(withoutByteOrderMark(text));
  let best: Delimiter = '\t';
  let bestCount = 0;
  for (const candidate of CANDIDATES) {
    const count = countOutsideQuotes(line, candidate);
    if (count > bestCount) {
      best = candidate;
      bestCount = count;
    }
  }
  return best;
}

/**
 * The rows of `text`, each a list of untrimmed fields; rows whose fields are all blank are
 * dropped. Raises "csv-unclosed-quote" when the text ends inside a quoted field.
 */
export function parseDelimitedText(text: string, delimiter: Delimiter): string[][] {
  const source = withoutByteOrderMark(text);
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  // Nothing of the current field read yet: only here may a quote open quoting.
  let fieldStart = true;

  const endField = () => {
    row.push(field);
    field = '';
    fieldStart = true;
  };
  const endRow = () => {
    endField();
    rows.push(row);
    row = [];
  };

  // Runs of plain characters are taken as slices, not one by one: a file of many megabytes
  // (fields of up to a megabyte each) parses in a fraction of a second.
  const length = source.length;
  const delimiterCode = delimiter.charCodeAt(0);
  let i = 0;
  while (i < length) {
    if (quoted) {
      const close = source.indexOf(QUOTE, i);
      if (close < 0) throw new ImportExportError('csv-unclosed-quote');
      field += source.slice(i, close);
      if (source.charCodeAt(close + 1) === QUOTE_CODE) {
        field += QUOTE;
        i = close + 2;
      } else {
        quoted = false;
        i = close + 1;
      }
      continue;
    }
    const code = source.charCodeAt(i);
    if (code === delimiterCode) {
      endField();
      i += 1;
    } else if (code === CR) {
      endRow();
      i += source.charCodeAt(i + 1) === LF ? 2 : 1;
    } else if (code === LF) {
      endRow();
      i += 1;
    } else if (code === QUOTE_CODE && fieldStart) {
      quoted = true;
      fieldStart = false;
      i += 1;
    } else {
      let end = i + 1;
      while (end < length) {
        const next = source.charCodeAt(end);
        if (next === delimiterCode || next === CR || next === LF) break;
        end += 1;
      }
      field += source.slice(i, end);
      fieldStart = false;
      i = end;
    }
  }
  if (quoted) throw new ImportExportError('csv-unclosed-quote');
  if (field !== '' || row.length > 0) endRow();
  return rows.filter((fields) => fields.some((value) => !isBlank(value)));
}

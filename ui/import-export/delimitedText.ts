// Splitting CSV and TSV text into rows of fields. A double quote opens quoting only as the
// first character of a field; anywhere else it is a literal character, so that `5" phone`
// stays one field and cannot swallow the rows after it.
import { isBlank } from '@/data/whiteSpace';
import { ImportExportError } from './errors';

export type Delimiter = '\t' | ';' | ',';

const CANDIDATES: readonly Delimiter[] = ['\t', ';', ','];
const QUOTE = '"';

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

  for (let i = 0; i < source.length; i++) {
    const char = source[i];
    if (quoted) {
      if (char === QUOTE) {
        if (source[i + 1] === QUOTE) {
          field += QUOTE;
          i += 1;
        } else {
          quoted = false;
        }
      } else {
        field += char;
      }
      continue;
    }
    if (char === delimiter) {
      endField();
    } else if (char === '\r') {
      endRow();
      if (source[i + 1] === '\n') i += 1;
    } else if (char === '\n') {
      endRow();
    } else if (char === QUOTE && fieldStart) {
      quoted = true;
      fieldStart = false;
    } else {
      field += char;
      fieldStart = false;
    }
  }
  if (quoted) throw new ImportExportError('csv-unclosed-quote');
  if (field !== '' || row.length > 0) endRow();
  return rows.filter((fields) => fields.some((value) => !isBlank(value)));
}

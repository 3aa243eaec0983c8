// From the text of a CSV or TSV file to the records of the cards it holds and the rows it
// refuses. The header names the columns; a row is checked on its own and either yields one
// record or one issue.
import { fitsCardSide } from '@/data/textLimits';
import { trimWhiteSpace } from '@/data/whiteSpace';
import { detectDelimiter, parseDelimitedText } from './delimitedText';
import { ImportExportError } from './errors';
import { unguardFormula } from './formulaGuard';

export type ImportCardType = 'basic' | 'typed-recall';

/** One accepted data row. */
export interface ImportRecord {
  deck: string;
  /** Absent when the file has no such column. */
  deckDescription?: string;
  /** Null for a blank cell, absent without the column. */
  subjectArea?: string | null;
  subjectAreaOrder?: number | null;
  deckOrder?: number | null;
  type: ImportCardType;
  front: string;
  back: string;
  acceptedAnswers: string[];
  caseSensitive: boolean;
}

export type ImportIssueCode =
  | 'missing-deck'
  | 'missing-front'
  | 'missing-back'
  | 'front-too-long'
  | 'back-too-long'
  | 'unsupported-card-type';

/** A refused row; `row` counts the parsed rows from 1 (the header), blank rows left out. */
export interface ImportIssue {
  row: number;
  code: ImportIssueCode;
  /** The refused type, with "unsupported-card-type" only. */
  value?: string;
}

export interface ParsedImport {
  records: ImportRecord[];
  issues: ImportIssue[];
}

type Field =
  | 'subjectArea'
  | 'subjectAreaOrder'
  | 'deck'
  | 'deckDescription'
  | 'deckOrder'
  | 'type'
  | 'front'
  | 'back'
  | 'acceptedAnswers'
  | 'caseSensitive';

const HEADER_NAMES: Readonly<Record<Field, readonly string[]>> = {
  subjectArea: ['subject_area', 'subject area', 'subject'],
  subjectAreaOrder: ['subject_area_order', 'subject area order'],
  deck: ['deck'],
  deckDescription: ['deck_description', 'deck description'],
  deckOrder: ['deck_order', 'deck order'],
  type: ['type'],
  front: ['front'],
  back: ['back'],
  acceptedAnswers: ['accepted_answers', 'accepted answers'],
  caseSensitive: ['case_sensitive', 'case sensitive'],
};

const TRUE_TEXTS = new Set(['true', '1', 'yes']);

type Columns = Partial<Record<Field, number>>;

function mapColumns(header: readonly string[]): Columns {
  const names = header.map((cell) => trimWhiteSpace(cell).toLowerCase());
  const columns: Columns = {};
  for (const [field, accepted] of Object.entries(HEADER_NAMES) as Array<
    [Field, readonly string[]]
  >) {
    const index = names.findIndex((name) => accepted.includes(name));
    if (index >= 0) columns[field] = index;
  }
  return columns;
}

/**
 * A whole number ≥ 0 that survives the round trip through the database as an integer; a
 * blank cell, anything else and numbers beyond the safe range (such as "1e20", which SQLite
 * would keep as a real and every later backup would refuse) read as null.
 */
export function parseOrder(cell: string): number | null {
  const text = trimWhiteSpace(cell);
  if (text === '') return null;
  const value = Number(text);
  if (!Number.isSafeInteger(value) || value < 0) return null;
  return value === 0 ? 0 : value; // no -0
}

function splitAnswers(cell: string): string[] {
  return cell
    .split('|')
    .map(trimWhiteSpace)
    .filter((answer) => answer !== '');
}

function readRow(
  cells: readonly string[],
  columns: Columns,
): ImportRecord | Omit<ImportIssue, 'row'> {
  // A short row lacks cells at its end; they read as empty.
  const cell = (field: Field): string | undefined => {
    const index = columns[field];
    return index === undefined ? undefined : unguardFormula(cells[index] ?? '');
  };
  const deck = trimWhiteSpace(cell('deck') ?? '');
  const front = trimWhiteSpace(cell('front') ?? '');
  const back = trimWhiteSpace(cell('back') ?? '');
  const typeCell = cell('type');
  const type = typeCell === undefined ? 'basic' : trimWhiteSpace(typeCell).toLowerCase();

  if (deck === '') return { code: 'missing-deck' };
  if (front === '') return { code: 'missing-front' };
  if (back === '') return { code: 'missing-back' };
  if (!fitsCardSide(front)) return { code: 'front-too-long' };
  if (!fitsCardSide(back)) return { code: 'back-too-long' };
  if (type !== '' && type !== 'basic' && type !== 'typed-recall') {
    return { code: 'unsupported-card-type', value: type };
  }

  const record: ImportRecord = {
    deck,
    type: type === 'typed-recall' ? 'typed-recall' : 'basic',
    front,
    back,
    acceptedAnswers: splitAnswers(cell('acceptedAnswers') ?? ''),
    caseSensitive: TRUE_TEXTS.has(trimWhiteSpace(cell('caseSensitive') ?? '').toLowerCase()),
  };
  const description = cell('deckDescription');
  if (description !== undefined) record.deckDescription = trimWhiteSpace(description);
  const area = cell('subjectArea');
  if (area !== undefined)
    record.subjectArea = trimWhiteSpace(area) === '' ? null : trimWhiteSpace(area);
  const areaOrder = cell('subjectAreaOrder');
  if (areaOrder !== undefined) record.subjectAreaOrder = parseOrder(areaOrder);
  const deckOrder = cell('deckOrder');
  if (deckOrder !== undefined) record.deckOrder = parseOrder(deckOrder);
  return record;
}

/**
 * The records and issues of a file's text, in file order. Raises "empty-file" without rows,
 * "missing-columns" without a deck, front or back column, and "csv-unclosed-quote".
 */
export function parseImportText(text: string): ParsedImport {
  const rows = parseDelimitedText(text, detectDelimiter(text));
  if (rows.length === 0) throw new ImportExportError('empty-file');
  const columns = mapColumns(rows[0]);
  if (columns.deck === undefined || columns.front === undefined || columns.back === undefined) {
    throw new ImportExportError('missing-columns');
  }
  const records: ImportRecord[] = [];
  const issues: ImportIssue[] = [];
  rows.slice(1).forEach((cells, index) => {
    const result = readRow(cells, columns);
    if ('deck' in result) records.push(result);
    else issues.push({ row: index + 2, ...result });
  });
  return { records, issues };
}

/** The number of distinct deck names, compared trimmed and lower-cased. */
export function countDecks(records: readonly ImportRecord[]): number {
  return new Set(records.map((record) => trimWhiteSpace(record.deck).toLowerCase())).size;
}

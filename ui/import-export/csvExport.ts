// The CSV export: the basic and typed-recall cards of the collection or of one deck, in the
// layout the import reads back (";" between quoted fields, CR LF between rows).
import { parseNoteContent } from '@/cards/cardRepository';
import { CSV_NOTE_TYPES } from '@/cards/noteTypes';
import { typedRecallSpec } from '@/cards/typedRecall';
import { getDatabase } from '@/data/database';
import { fitsUtf8, MAX_IMPORT_FILE_BYTES } from '@/data/textLimits';
import { isBlank } from '@/data/whiteSpace';
import { save } from '@/platform/dialog';
import { writeTextFile } from '@/platform/fs';
import { ImportExportError } from './errors';
import { guardFormula } from './formulaGuard';
import type { ImportCardType } from './importText';

export type ExportScope = { kind: 'all' } | { kind: 'deck'; deckId: string; deckName: string };

export interface ExportRequest {
  format: 'csv' | 'backup';
  scope: ExportScope;
}

/** One exported card: an import record with every field present. */
export interface ExportRecord {
  subjectArea: string | null;
  subjectAreaOrder: number | null;
  deck: string;
  deckDescription: string;
  deckOrder: number;
  type: ImportCardType;
  front: string;
  back: string;
  acceptedAnswers: string[];
  caseSensitive: boolean;
}

interface ExportRow {
  area_name: string | null;
  area_order: number | string | null;
  deck_name: string;
  deck_description: string | null;
  deck_order: number | string;
  front: string;
  back: string;
  note_type: string | null;
  content_json: string | null;
}

const HEADER = [
  'subject_area',
  'subject_area_order',
  'deck',
  'deck_description',
  'deck_order',
  'type',
  'front',
  'back',
  'accepted_answers',
  'case_sensitive',
] as const;

const EXPORT_QUERY = `
  SELECT subject_areas.name AS area_name, subject_areas.sort_order AS area_order,
         decks.name AS deck_name, decks.description AS deck_description,
         decks.sort_order AS deck_order, cards.front, cards.back,
         card_notes.type AS note_type, card_notes.content_json
  FROM cards
  JOIN decks ON decks.id = cards.deck_id
  LEFT JOIN subject_areas ON subject_areas.id = decks.subject_area_id
  LEFT JOIN card_notes ON card_notes.id = cards.note_id
  WHERE (card_notes.id IS NULL OR card_notes.type IN (${CSV_NOTE_TYPES.map((type) => `'${type}'`).join(', ')}))`;

const EXPORT_ORDER = `
  ORDER BY CASE WHEN subject_areas.id IS NULL THEN 1 ELSE 0 END ASC,
           subject_areas.sort_order ASC, decks.sort_order ASC,
           decks.name COLLATE NOCASE ASC, cards.created_at ASC`;

function toRecord(row: ExportRow): ExportRecord {
  const type: ImportCardType = row.note_type === 'typed-recall' ? 'typed-recall' : 'basic';
  const hasArea = row.area_name !== null;
  const spec =
    type === 'typed-recall' ? typedRecallSpec(parseNoteContent(row.content_json), row.back) : null;
  return {
    subjectArea: hasArea ? row.area_name : null,
    subjectAreaOrder: hasArea && row.area_order !== null ? Number(row.area_order) : null,
    deck: row.deck_name,
    deckDescription: row.deck_description ?? '',
    deckOrder: Number(row.deck_order),
    type,
    front: row.front,
    back: row.back,
    acceptedAnswers: spec ? [...spec.acceptedAnswers] : [],
    caseSensitive: spec ? spec.caseSensitive : false,
  };
}

/** The records of one deck, or of all decks without an id, in export order. */
export async function queryExportRecords(deckId?: string | null): Promise<ExportRecord[]> {
  const db = await getDatabase();
  const rows = deckId
    ? await db.select<ExportRow[]>(`${EXPORT_QUERY} AND cards.deck_id = $1 ${EXPORT_ORDER}`, [
        deckId,
      ])
    : await db.select<ExportRow[]>(`${EXPORT_QUERY} ${EXPORT_ORDER}`);
  return rows.map(toRecord);
}

function quote(value: string): string {
  return `"${guardFormula(value).replaceAll('"', '""')}"`;
}

function values(record: ExportRecord): string[] {
  return [
    record.subjectArea ?? '',
    record.subjectAreaOrder === null ? '' : String(record.subjectAreaOrder),
    record.deck,
    record.deckDescription,
    String(record.deckOrder),
    record.type,
    record.front,
    record.back,
    record.acceptedAnswers.join('|'),
    record.caseSensitive ? 'true' : 'false',
  ];
}

/**
 * The CSV text: every field quoted, and a text a spreadsheet would run as a formula guarded
 * by a leading "'" that the import takes off again.
 */
export function serializeCsv(records: readonly ExportRecord[]): string {
  return [HEADER, ...records.map(values)].map((fields) => fields.map(quote).join(';')).join('\r\n');
}

/** A deck name made safe as part of a file name; "deck" when nothing usable is left. */
export function sanitizeFileName(name: string): string {
  const slug = name
    .trim()
    // eslint-disable-next-line no-control-regex -- control characters are what is replaced
    .replace(/[<>:"/\\|?*\u0000-\u001f]/g, '-')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^[-.]+|[-.]+$/g, '');
  return slug === '' ? 'deck' : slug;
}

export function exportFileSlug(request: ExportRequest): string {
  return request.scope.kind === 'all' ? 'all-decks' : sanitizeFileName(request.scope.deckName);
}

export function exportDeckId(request: ExportRequest): string | undefined {
  return request.scope.kind === 'deck' ? request.scope.deckId : undefined;
}

/**
 * Whether the import reads the record back. A side that holds only images has no text (its
 * images are not part of a CSV file), and the import would refuse the whole file for it.
 */
export function isImportable(record: ExportRecord): boolean {
  return !isBlank(record.deck) && !isBlank(record.front) && !isBlank(record.back);
}

/** A written export: where, and how many cards were left out for want of text. */
export interface CsvExportResult {
  path: string;
  skippedCards: number;
}

/**
 * The chosen path and the cards left out, or nothing when the user cancels; "no-export-cards"
 * before the dialog when no card is left to write, "export-too-large" when the file would be
 * larger than the import takes.
 */
export async function exportCsv(
  request: ExportRequest,
  title: string,
): Promise<CsvExportResult | undefined> {
  const all = await queryExportRecords(exportDeckId(request));
  const records = all.filter(isImportable);
  if (records.length === 0) throw new ImportExportError('no-export-cards', all.length);
  const text = serializeCsv(records);
  // What the program writes, its import must take back.
  if (!fitsUtf8(text, MAX_IMPORT_FILE_BYTES)) throw new ImportExportError('export-too-large');
  const path = await save({
    title,
    defaultPath: `korvan-learn-${exportFileSlug(request)}.csv`,
    filters: [{ name: 'CSV', extensions: ['csv'] }],
  });
  if (!path) return undefined;
  await writeTextFile(path, text);
  return { path, skippedCards: all.length - records.length };
}

// Choosing the file to import: the open dialog, the backend's bounded and strict read, and the
// parse for the preview.
import { invoke } from '@/platform/core';
import { open } from '@/platform/dialog';
import { lastPathSegment } from './fileNames';
import { countDecks, parseImportText, type ImportIssue, type ImportRecord } from './importText';

/** A parsed file as the dialog shows it before the import. */
export interface ImportDocument {
  sourceName: string;
  records: ImportRecord[];
  issues: ImportIssue[];
  deckCount: number;
}

/**
 * The picked file's text. The backend reads it off the window's thread, refuses a file above its
 * size bound before reading it, decodes it by its byte order mark (UTF-8, UTF-16, UTF-32) and
 * refuses one that is not text in that encoding (a file saved as Latin-1, say) instead of
 * turning every umlaut into U+FFFD. A refusal is its German text.
 */
export function readImportFile(path: string): Promise<string> {
  return invoke<string>('read_card_import_file', { path });
}

/** Nothing when the user cancels; parse codes raise an ImportExportError. */
export async function chooseImportFile(title: string): Promise<ImportDocument | undefined> {
  const path = await open({
    multiple: false,
    directory: false,
    title,
    filters: [{ name: 'CSV / TSV', extensions: ['csv', 'tsv', 'txt'] }],
  });
  if (typeof path !== 'string') return undefined;
  const text = await readImportFile(path);
  const { records, issues } = parseImportText(text);
  return { sourceName: lastPathSegment(path), records, issues, deckCount: countDecks(records) };
}

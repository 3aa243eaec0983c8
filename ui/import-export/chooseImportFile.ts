// Choosing the file to import: the open dialog, a strict read and the parse for the preview.
import { open } from '@/platform/dialog';
import { readFile } from '@/platform/fs';
import { lastPathSegment } from './fileNames';
import { countDecks, parseImportText, type ImportIssue, type ImportRecord } from './importText';

/** A parsed file as the dialog shows it before the import. */
export interface ImportDocument {
  sourceName: string;
  records: ImportRecord[];
  issues: ImportIssue[];
  deckCount: number;
}

export const NOT_UTF8 = 'The file is not valid UTF-8 text.';

/**
 * The file's bytes as UTF-8, a leading byte order mark dropped. A byte sequence that is not
 * UTF-8 (a file saved as Latin-1, say) fails the read instead of turning every umlaut into
 * U+FFFD and being imported so.
 */
export function decodeUtf8Strict(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    throw new Error(NOT_UTF8);
  }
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
  const text = decodeUtf8Strict(await readFile(path));
  const { records, issues } = parseImportText(text);
  return { sourceName: lastPathSegment(path), records, issues, deckCount: countDecks(records) };
}

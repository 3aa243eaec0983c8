// The failures of the text import and the CSV export that the dialog shows with a message of
// their own: the code travels both as the message and as `code`.

export type ImportExportErrorCode =
  | 'csv-unclosed-quote'
  | 'empty-file'
  | 'missing-columns'
  | 'invalid-rows'
  | 'no-importable-cards'
  | 'no-export-cards'
  | 'export-too-large';

export class ImportExportError extends Error {
  readonly code: ImportExportErrorCode;
  /** With "no-export-cards": the cards left out for want of text (0 when there were none). */
  readonly skippedCards: number;

  constructor(code: ImportExportErrorCode, skippedCards = 0) {
    super(code);
    this.name = 'ImportExportError';
    this.code = code;
    this.skippedCards = skippedCards;
  }
}

export function isImportExportError(error: unknown): error is ImportExportError {
  return error instanceof ImportExportError;
}

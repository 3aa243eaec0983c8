// The dialog's texts for error codes and row issues.
import { writeFailureText } from '@/data/writeFailure';
import type { Translate, TranslationKey } from '@/i18n/translate';
import { isImportExportError, type ImportExportErrorCode } from './errors';
import type { ImportIssue, ImportIssueCode } from './importText';

const ERROR_KEYS: Readonly<Record<ImportExportErrorCode, TranslationKey>> = {
  'csv-unclosed-quote': 'importExport.errors.unclosedQuote',
  'empty-file': 'importExport.errors.emptyFile',
  'missing-columns': 'importExport.errors.missingColumns',
  'invalid-rows': 'importExport.errors.invalidRows',
  'no-importable-cards': 'importExport.errors.noImportableCards',
  'no-export-cards': 'importExport.errors.noExportCards',
  'export-too-large': 'importExport.errors.exportTooLarge',
};

const ISSUE_KEYS: Readonly<Record<ImportIssueCode, TranslationKey>> = {
  'missing-deck': 'importExport.issue.missingDeck',
  'missing-front': 'importExport.issue.missingFront',
  'missing-back': 'importExport.issue.missingBack',
  'front-too-long': 'importExport.issue.frontTooLong',
  'back-too-long': 'importExport.issue.backTooLong',
  'unsupported-card-type': 'importExport.issue.unsupportedType',
};

/**
 * The code's own message for an ImportExportError (with the cards an export left out for want
 * of text, when that is why nothing was left), else the operation's general one, followed by
 * the reason when it is one the user can act on (a full disk, a collection being replaced).
 */
export function errorMessage(error: unknown, fallback: TranslationKey, t: Translate): string {
  if (!isImportExportError(error)) {
    const reason = writeFailureText(error, t);
    return reason === null ? t(fallback) : `${t(fallback)} ${reason}`;
  }
  const message = t(ERROR_KEYS[error.code]);
  return error.skippedCards > 0 ? `${message} ${skippedMessage(error.skippedCards, t)}` : message;
}

/** "N Karten ohne Text wurden nicht exportiert." */
function skippedMessage(skippedCards: number, t: Translate): string {
  return skippedCards === 1
    ? t('importExport.success.skippedOne')
    : t('importExport.success.skippedMany', { count: skippedCards });
}

export function issueMessage(issue: ImportIssue, t: Translate): string {
  return t(ISSUE_KEYS[issue.code], { type: issue.value ?? '' });
}

/** "1 Karte importiert · 2 neue Decks erstellt". */
export function importSuccessMessage(
  result: { importedCards: number; createdDecks: number },
  t: Translate,
): string {
  const cards =
    result.importedCards === 1
      ? t('importExport.success.cardOne')
      : t('importExport.success.cardMany', { count: result.importedCards });
  const decks =
    result.createdDecks === 1
      ? t('importExport.success.deckOne')
      : t('importExport.success.deckMany', { count: result.createdDecks });
  return `${cards} · ${decks}`;
}

/** The CSV export's success, and how many cards it left out for want of text. */
export function exportSuccessMessage(skippedCards: number, t: Translate): string {
  const saved = t('importExport.success.export');
  return skippedCards === 0 ? saved : `${saved} ${skippedMessage(skippedCards, t)}`;
}

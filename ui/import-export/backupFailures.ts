// How the dialog shows a failed backup, restore or export: its own heading in the current
// language, and below it the backend's German reason, which the backend answers as a plain text.
import type { Translate, TranslationKey } from '@/i18n/translate';

export interface Failure {
  message: string;
  /** The backend's own text, when it answered one. */
  detail?: string;
}

export function withBackendReason(message: string, caught: unknown): Failure {
  return typeof caught === 'string' && caught.trim() !== ''
    ? { message, detail: caught }
    : { message };
}

/**
 * The sentence with which the restore reports that it could not put the previous images back
 * (it then names where it kept them and the safety backup). Every other failure the restore
 * answers leaves the previous collection as it was.
 */
const ROLLBACK_FAILED = 'Dateisystem-Rollback ist ebenfalls fehlgeschlagen';

/**
 * The old data is said to be protected only when the backend answered and reported no failed
 * rollback; without an answer of the backend's (a failure of the page or the bridge) the
 * heading claims nothing.
 */
function restoreFailureKey(caught: unknown): TranslationKey {
  if (typeof caught !== 'string') return 'importExport.restore.failedUnknown';
  return caught.includes(ROLLBACK_FAILED)
    ? 'importExport.restore.failedUnprotected'
    : 'importExport.restore.failed';
}

export function restoreFailure(caught: unknown, t: Translate): Failure {
  return withBackendReason(t(restoreFailureKey(caught)), caught);
}

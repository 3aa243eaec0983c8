// Why a write failed, where the reason is one the user can act on: a full disk (SQLite's
// "database or disk is full", the system's "No space left on device") or a collection held by
// a restore or a storage move (the backend's refusal). Screens that write show these in the
// user's language rather than a general "could not be saved".
import type { Translate, TranslationKey } from '@/i18n/translate';

export type WriteFailureReason = 'diskFull' | 'collectionBusy';

const DISK_FULL =
  /database or disk is full|SQLITE_FULL|no space left on device|ENOSPC|os error 28\b/i;
/** The start of the backend's refusal while a move or restore holds the collection. */
const COLLECTION_BUSY = 'Der Lernbestand wird gerade verschoben oder wiederhergestellt.';

const TEXT_KEYS: Readonly<Record<WriteFailureReason, TranslationKey>> = {
  diskFull: 'common.errors.diskFull',
  collectionBusy: 'common.errors.collectionBusy',
};

function failureTexts(error: unknown): string[] {
  const texts: string[] = [];
  let current: unknown = error;
  // The error and its causes (a flow that wraps the backend's text keeps it as the cause).
  for (let depth = 0; depth < 5 && current !== undefined && current !== null; depth += 1) {
    if (typeof current === 'string') {
      texts.push(current);
      break;
    }
    if (!(current instanceof Error)) {
      texts.push(String(current));
      break;
    }
    texts.push(current.message);
    current = current.cause ?? (current as { originalError?: unknown }).originalError;
  }
  return texts;
}

export function writeFailureReason(error: unknown): WriteFailureReason | null {
  const texts = failureTexts(error);
  if (texts.some((text) => DISK_FULL.test(text))) return 'diskFull';
  if (texts.some((text) => text.includes(COLLECTION_BUSY))) return 'collectionBusy';
  return null;
}

/** The reason in the user's language, or null when the failure is none of these. */
export function writeFailureText(error: unknown, t: Translate): string | null {
  const reason = writeFailureReason(error);
  return reason === null ? null : t(TEXT_KEYS[reason]);
}

/** The screen's own failure text, followed by the reason when it is one the user can act on. */
export function withWriteFailureReason(message: string, error: unknown, t: Translate): string {
  const reason = writeFailureText(error, t);
  return reason === null ? message : `${message} ${reason}`;
}

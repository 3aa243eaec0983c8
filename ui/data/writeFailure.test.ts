import { describe, expect, it } from 'vitest';
import { translate } from '@/i18n/translate';
import { withWriteFailureReason, writeFailureReason } from './writeFailure';

const BUSY =
  'Der Lernbestand wird gerade verschoben oder wiederhergestellt. Die Änderung wurde nicht gespeichert; bitte nach Abschluss erneut versuchen.';

// Guards: a full disk shown as a bare "could not be saved" (the card editor and the CSV import
// hid SQLite's reason), and a look-alike taken for one.
describe('the reason of a failed write', () => {
  it.each([
    [
      'SQLite through a note command',
      'Karte konnte nicht gespeichert werden: database or disk is full',
      'diskFull',
    ],
    ['SQLite through the SQL plugin', new Error('database or disk is full'), 'diskFull'],
    [
      'the system, in a file write',
      'Datei konnte nicht geschrieben werden: No space left on device (os error 28)',
      'diskFull',
    ],
    [
      'kept as the cause of a wrapping error',
      new Error('Import fehlgeschlagen', { cause: 'SQLITE_FULL' }),
      'diskFull',
    ],
    ['the backend refusing while a move runs', BUSY, 'collectionBusy'],
    ['anything else', 'UNIQUE constraint failed: cards.id', null],
    ['a number that only looks like it', 'os error 280', null],
    ['nothing at all', undefined, null],
  ])('%s', (_, error, reason) => {
    expect(writeFailureReason(error)).toBe(reason);
  });

  it('follows the screen’s own text in the user’s language', () => {
    const en = (key: Parameters<typeof translate>[1]) => translate('en', key);
    expect(withWriteFailureReason('Could not save.', 'database or disk is full', en)).toBe(
      'Could not save. The disk is full: the change was not saved. Please free some space and try again.',
    );
    expect(withWriteFailureReason('Could not save.', 'locked', en)).toBe('Could not save.');
  });
});

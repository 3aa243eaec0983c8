import { describe, expect, it } from 'vitest';
import { translate } from '@/i18n/translate';
import { restoreFailure, withBackendReason } from './backupFailures';

const de = (key: Parameters<typeof translate>[1]) => translate('de', key);
const en = (key: Parameters<typeof translate>[1]) => translate('en', key);

const KEPT =
  'Restore-Datenbank konnte nicht abgeschlossen werden: database is locked. ' +
  'Dateisystem-Rollback ist ebenfalls fehlgeschlagen: Ordner konnte nicht erstellt werden: ' +
  'Read-only file system. Die Bilddateien von vor dem Restore liegen in ' +
  '/home/u/.local/share/app.korvan.dedod/korvan-learn-images-before-restore-1, das ' +
  'Sicherheitsbackup unter /home/u/.config/app.korvan.dedod/korvan-learn-before-restore-x.korvan.';

// Guards: the dialog claiming "Der bisherige Datenbestand wurde geschützt." while the image
// rollback had failed and the live image folders were partly gone; and every backend reason
// hidden behind a generic heading.
describe('a failed restore', () => {
  it.each([
    {
      name: 'refused before anything changed',
      caught: 'Backup-Version 3 wird von dieser KORVAN-Version nicht unterstuetzt.',
      de: 'Die Wiederherstellung ist fehlgeschlagen. Der bisherige Datenbestand wurde geschützt.',
      en: 'The restore failed. The previous data set was protected.',
    },
    {
      name: 'whose image rollback failed too',
      caught: KEPT,
      de: 'Die Wiederherstellung ist fehlgeschlagen, und die bisherigen Bilder konnten nicht vollständig zurückgelegt werden. Wo sie und das Sicherheitsbackup liegen, steht unten.',
      en: 'The restore failed, and the previous images could not all be put back. Where they and the safety backup are is shown below.',
    },
    {
      name: 'without an answer of the backend',
      caught: new Error('bridge closed'),
      de: 'Die Wiederherstellung ist fehlgeschlagen.',
      en: 'The restore failed.',
    },
  ])('$name says so in both languages, with the reason below', ({ caught, ...expected }) => {
    const detail = typeof caught === 'string' ? caught : undefined;
    expect(restoreFailure(caught, de)).toEqual({ message: expected.de, detail });
    expect(restoreFailure(caught, en)).toEqual({ message: expected.en, detail });
  });
});

describe('a failed export or check', () => {
  it('keeps its heading and adds the backend text, never a blank one', () => {
    expect(withBackendReason('Export fehlgeschlagen.', 'Backup waere zu gross.')).toEqual({
      message: 'Export fehlgeschlagen.',
      detail: 'Backup waere zu gross.',
    });
    expect(withBackendReason('Export failed.', '  ')).toEqual({ message: 'Export failed.' });
    expect(withBackendReason('Export failed.', new Error('x'))).toEqual({
      message: 'Export failed.',
    });
  });
});

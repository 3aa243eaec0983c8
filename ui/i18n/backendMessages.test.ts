import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { localizeBackendText } from './backendMessages';
import { BACKEND_LABELS, BACKEND_TEXTS } from './backendTexts';
import { translate, type TranslationKey } from './translate';

const srcDir = resolve(dirname(fileURLToPath(import.meta.url)), '../../src');

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.(cpp|h)$/.test(entry.name) ? [path] : [];
  });
}

/** A literal the backend answers to the user: German words, or a record's name before its id. */
const GERMAN =
  /[äöüÄÖÜß]|\b(ist|sind|nicht|konnte|konnten|wurde|besitzt|enthaelt|enthielte|verweist|fuer|nach|und|kein|keine|keinen|[Uu]ngueltig\w*|[Uu]nbekannt\w*|fehlt|fehlgeschlagen|benoetigt|muessen|waere|zu|Doppelter|Unsicherer|liegt|hat|wird|ebenfalls|stimmt|Nicht|fehlen|haben|liegen|Fehler)\b/;
const RECORD_NAME = /^[A-Z][\w-]* $/;

/** Every German text literal of the backend's sources, comments left out. */
function backendLiterals(): string[] {
  const found = new Set<string>();
  for (const file of sourceFiles(srcDir)) {
    const code = readFileSync(file, 'utf8')
      .replace(/\/\*[\s\S]*?\*\//g, '')
      .replace(/(^|\s)\/\/.*$/gm, '$1');
    for (const match of code.matchAll(/"((?:[^"\\\n]|\\.)*)"/g)) {
      const literal = match[1]!;
      if (GERMAN.test(literal) || RECORD_NAME.test(literal)) found.add(literal);
    }
  }
  return [...found];
}

const GERMAN_TEXTS = Object.values(BACKEND_TEXTS).map(([german]) => german);
const LABELS: readonly string[] = Object.values(BACKEND_LABELS).map(([german]) => german);

/** A literal is mapped when a beginning holds it, or it is a record's name the labels give. */
function isMapped(literal: string): boolean {
  if (LABELS.includes(literal.trim())) return true;
  return GERMAN_TEXTS.some(
    (german) => german.includes(literal) || localizeBackendText('en', literal) !== literal,
  );
}

describe('backend texts in the user language', () => {
  it('maps every German text the backend can answer', () => {
    // Guards: a backend text added without its entry, which an English user would read in German.
    const literals = backendLiterals();
    expect(literals.length).toBeGreaterThan(150);
    expect(literals.filter((literal) => !isMapped(literal))).toEqual([]);
  });

  it.each(Object.entries(BACKEND_TEXTS))(
    '%s reads as the backend says it in German and as its entry in English',
    (name, [german, english]) => {
      const key = `backend.${name}` as TranslationKey;
      expect([translate('de', key), translate('en', key)]).toEqual([german, english]);
      const fill = (text: string) => text.replace('{{a}}', 'x1').replace('{{b}}', 'y2');
      const answered = `${fill(german)}detail`;
      expect(localizeBackendText('de', answered)).toBe(answered);
      expect(localizeBackendText('en', answered)).toBe(`${fill(english)}detail`);
    },
  );

  it.each([
    [
      'Karte konnte nicht gespeichert werden: database is locked',
      'The card could not be saved: database is locked',
    ],
    [
      'Backup konnte nicht abgeschlossen werden: Auf dem Datenträger ist nicht genug Speicherplatz frei',
      'The backup could not be completed: There is not enough free space on the disk',
    ],
    ['Karte c1 verweist auf ein unbekanntes Deck.', 'Card c1 refers to an unknown deck.'],
    ['Wiederholung r9 verweist auf eine unbekannte Karte.', 'Review r9 refers to an unknown card.'],
    ['Karten enthaelt eine doppelte ID: c1', 'Cards: a duplicate id: c1'],
    [
      'Fachgebiet a1 fuer Deck d1 fehlt im Restore.',
      'Subject area a1 of deck d1 is missing from the restore.',
    ],
    [
      'Kartennotiz n1 konnte nicht wiederhergestellt werden: Karte wurde nicht gefunden.',
      'Card note n1 could not be restored: The card was not found.',
    ],
    [
      'Restore-Dateien konnten nicht aktiviert werden: Permission denied. Dateisystem-Rollback ist ebenfalls fehlgeschlagen: Ordner konnte nicht umbenannt werden: /x',
      'The restored files could not be put in place: Permission denied. Putting the files back failed as well: A folder could not be renamed: /x',
    ],
    ['Importkarte 3: Frage fehlt.', 'Import card 3: the question is missing.'],
    [
      'Importkarte 2: Die Frage ist länger als 1 MB.',
      'Import card 2: The question is longer than 1 MB.',
    ],
    ['Transferkarte 4: Lernkarte fehlt.', 'Transfer card 4: the study card is missing.'],
    [
      'Die Datei konnte nicht gelesen werden: keine gewöhnliche Datei',
      'The file could not be read: not a regular file',
    ],
    [
      'Die Datei ist zu groß für den Import (65 MB, höchstens 64 MB).',
      'The file is too large to import (65 MB, at most 64 MB).',
    ],
    ['Karte c1 besitzt eine Rueckseite ueber 1 MB.', 'Card c1 has an answer over 1 MB.'],
    [
      'Backup unvollstaendig: 2 Dateien fehlen: /m/a.png, /m/b.png',
      'Backup incomplete: 2 files are missing: /m/a.png, /m/b.png',
    ],
    [
      'Selka-Import konnte nicht geprüft werden: database is locked',
      'The Selka import could not be checked: database is locked',
    ],
    [
      'Die Sammlung ist beschaedigt und wird nicht geoeffnet (truncated): /d/korvan.db',
      'The collection is damaged and is not opened (truncated): /d/korvan.db',
    ],
    [
      'Restore-Datenbank konnte nicht abgeschlossen werden: disk I/O error. Dateisystem-Rollback ist ebenfalls fehlgeschlagen: Ordner konnte nicht umbenannt werden: /m. Die Bilddateien von vor dem Restore liegen in /k, das Sicherheitsbackup unter /s.zip.',
      'The restored database could not be completed: disk I/O error. Putting the files back failed as well: A folder could not be renamed: /m. The images from before the restore are in /k, the safety backup at /s.zip.',
    ],
    [
      'Restore-Dateien konnten nicht aktiviert werden: Permission denied. Dateisystem-Rollback ist ebenfalls fehlgeschlagen: Permission denied. Die Bilddateien von vor dem Restore liegen in /k.',
      'The restored files could not be put in place: Permission denied. Putting the files back failed as well: Permission denied. The images from before the restore are in /k.',
    ],
    [
      'Backup-Version 9 wird von dieser KORVAN-Version nicht unterstuetzt.',
      'Backup version 9 is not supported by this version of KORVAN.',
    ],
    // Texts that are not the backend's stay as they are
    ['Der Deckname darf nicht leer sein.', 'Der Deckname darf nicht leer sein.'],
    ['disk I/O error', 'disk I/O error'],
    ['', ''],
  ])('%j → %j', (german, english) => {
    expect(localizeBackendText('en', german)).toBe(english);
    expect(localizeBackendText('de', german)).toBe(german);
  });
});

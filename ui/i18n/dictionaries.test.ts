import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { DICTIONARY_DE } from './de';
import { DICTIONARY_EN } from './en';

const DICTIONARIES = { de: DICTIONARY_DE, en: DICTIONARY_EN } as Record<
  'de' | 'en',
  Record<string, string>
>;

const uiDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** The folders of the program's own sources: every folder of ui/ but the packages and tests. */
const SOURCE_FOLDERS = readdirSync(uiDir, { withFileTypes: true })
  .filter(
    (entry) =>
      entry.isDirectory() &&
      !['node_modules', 'test'].includes(entry.name) &&
      !entry.name.startsWith('.'),
  )
  .map((entry) => join(uiDir, entry.name));

/** The first segments of dictionary keys; a quoted literal starting with one is a key. */
const AREAS = [
  'imageValidation',
  'onboarding',
  'common',
  'sidebar',
  'language',
  'quick',
  'navigation',
  'dashboard',
  'right',
  'calendar',
  'progress',
  'learning',
  'decks',
  'cardEditor',
  'cardTypes',
  'reviewSession',
  'settings',
  'statistics',
  'importExport',
  'damagedCollection',
  'markdown',
];
const KEY_LITERAL = new RegExp(`['"\`]((?:${AREAS.join('|')})(?:\\.[A-Za-z0-9]+)+)['"\`]`, 'g');

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    if (!/\.tsx?$/.test(entry.name) || /\.test\.tsx?$/.test(entry.name)) return [];
    return [path];
  });
}

/** Every key literal in the sources, with the file it is in. */
function usedKeys(): Map<string, string> {
  const dictionaryFiles = new Set(['de.ts', 'en.ts'].map((name) => join(uiDir, 'i18n', name)));
  const used = new Map<string, string>();
  for (const file of SOURCE_FOLDERS.flatMap(sourceFiles)) {
    if (dictionaryFiles.has(file)) continue;
    for (const match of readFileSync(file, 'utf8').matchAll(KEY_LITERAL)) {
      used.set(match[1], relative(uiDir, file));
    }
  }
  return used;
}

const placeholders = (text: string) =>
  [...text.matchAll(/\{\{([A-Za-z]+)\}\}/g)].map((m) => m[1]).sort();

/** Texts whose wording is fixed: [key, German, English]. */
const FIXED_TEXTS: ReadonlyArray<readonly [string, string, string]> = [
  [
    'imageValidation.unsupportedType',
    'Nur PNG, JPEG und WebP werden unterstützt.',
    'Only PNG, JPEG and WebP are supported.',
  ],
  [
    'imageValidation.tooLarge',
    'Das Bild darf maximal 10 MB groß sein.',
    'The image must not exceed 10 MB.',
  ],
  ['onboarding.productName', 'KORVAN Dedod', 'KORVAN Dedod'],
  ['onboarding.kicker', 'Ersteinrichtung', 'Initial setup'],
  ['onboarding.title', 'Willkommen bei KORVAN Dedod', 'Welcome to KORVAN Dedod'],
  [
    'onboarding.subtitle',
    'Wähle deine Sprache. Du kannst sie später jederzeit in den Einstellungen ändern.',
    'Choose your language. You can change it later at any time in Settings.',
  ],
  ['onboarding.languageTitle', 'Sprache auswählen', 'Choose your language'],
  [
    'onboarding.languageHint',
    'Wähle die Sprache, in der du KORVAN Dedod verwenden möchtest.',
    'Select the language you want to use in KORVAN Dedod.',
  ],
  ['onboarding.continue', 'KORVAN Dedod starten', 'Start KORVAN Dedod'],
  ['onboarding.importPrompt', 'Du hast bereits Lerninhalte?', 'Already have learning content?'],
  ['onboarding.importAction', 'Daten importieren', 'Import data'],
  [
    'onboarding.importHint',
    'Importiere vorhandene Karten und Decks, bevor du startest.',
    'Import existing cards and decks before you start.',
  ],
  [
    'onboarding.saveError',
    'Die Ersteinrichtung konnte nicht gespeichert werden.',
    'The initial setup could not be saved.',
  ],
  ['navigation.overview', 'Übersicht', 'Overview'],
  ['navigation.learn', 'Lernen', 'Study'],
  ['navigation.decks', 'Decks', 'Decks'],
  ['navigation.statistics', 'Statistiken', 'Statistics'],
  ['navigation.settings', 'Einstellungen', 'Settings'],
  ['navigation.quickAccess', 'Schnellzugriff', 'Quick access'],
  ['quick.continue', 'Weiterlernen', 'Continue studying'],
  ['quick.dueCards', 'Fällige Karten', 'Due cards'],
  ['quick.addContent', 'Lerninhalt hinzufügen', 'Add learning content'],
  ['quick.newDeckOrCards', 'Neues Deck oder Karten', 'New deck or cards'],
  ['quick.import', 'Importieren', 'Import'],
  ['quick.importHint', 'CSV / TSV hinzufügen', 'Add CSV / TSV'],
  ['sidebar.preferences.language', 'Sprache', 'Language'],
  ['sidebar.preferences.design', 'Design', 'Design'],
  ['sidebar.theme.light', 'Hell', 'Light'],
  ['sidebar.theme.dark', 'Dunkel', 'Dark'],
  ['sidebar.localStorage', 'Daten lokal gespeichert', 'Data stored locally'],
  ['dashboard.error', 'Dashboard konnte nicht geladen werden.', 'Dashboard could not be loaded.'],
  [
    'dashboard.quick.waiting',
    '{{count}} fällige Karten warten auf dich',
    '{{count}} due cards are waiting for you',
  ],
  ['dashboard.today.goalPercent', '{{count}} % vom Tagesziel', '{{count}}% of daily goal'],
  ['dashboard.today.oneDay', '1 Tag', '1 day'],
  ['dashboard.today.days', '{{count}} Tage', '{{count}} days'],
  [
    'learning.page.error',
    'Die Lerndaten konnten nicht geladen werden.',
    'The learning data could not be loaded.',
  ],
  [
    'learning.hub.selected',
    '{{count}} von {{total}} Decks ausgewählt',
    '{{count}} of {{total}} decks selected',
  ],
  [
    'learning.hub.summary',
    '{{decks}} Decks · {{cards}} Karten · {{due}} fällig',
    '{{decks}} decks · {{cards}} cards · {{due}} due',
  ],
  [
    'learning.hub.saveError',
    'Die Lern-Auswahl konnte nicht gespeichert werden. Bitte versuche es erneut.',
    'Your study selection could not be saved. Please try again.',
  ],
  [
    'decks.errors.loadDecks',
    'Decks konnten nicht geladen werden.',
    'The decks could not be loaded.',
  ],
  [
    'decks.subjectAreas.errors.load',
    'Fachgebiete konnten nicht geladen werden.',
    'Subject areas could not be loaded.',
  ],
  [
    'decks.subjectAreas.errors.create',
    'Fachgebiet konnte nicht erstellt werden. Der Name ist möglicherweise bereits vergeben.',
    'The subject area could not be created. The name may already be in use.',
  ],
  [
    'decks.subjectAreas.errors.save',
    'Fachgebiet konnte nicht gespeichert werden.',
    'The subject area could not be saved.',
  ],
  [
    'decks.subjectAreas.errors.delete',
    'Fachgebiet konnte nicht gelöscht werden.',
    'The subject area could not be deleted.',
  ],
  [
    'decks.subjectAreas.errors.order',
    'Die Reihenfolge der Fachgebiete konnte nicht gespeichert werden.',
    'The subject-area order could not be saved.',
  ],
  [
    'decks.subjectAreas.errors.deckOrder',
    'Die Deck-Zuordnung oder Reihenfolge konnte nicht gespeichert werden.',
    'The deck assignment or order could not be saved.',
  ],
  [
    'decks.errors.loadCards',
    'Die Karten konnten nicht geladen werden.',
    'The cards could not be loaded.',
  ],
  [
    'decks.errors.deleteCards',
    'Nicht alle ausgewählten Karten konnten gelöscht werden.',
    'Not all selected cards could be deleted.',
  ],
  [
    'decks.errors.moveCards',
    'Die ausgewählten Lerninhalte konnten nicht verschoben werden.',
    'The selected learning items could not be moved.',
  ],
  [
    'decks.errors.saveCard',
    'Karte konnte nicht gespeichert werden.',
    'The card could not be saved.',
  ],
  ['cardEditor.cloze.none', 'Noch keine Lücke angelegt.', 'No cloze deletion yet.'],
  ['cardEditor.cloze.one', '1 Lernkarte wird erzeugt.', '1 study card will be created.'],
  [
    'cardEditor.cloze.many',
    '{{count}} Lernkarten werden erzeugt.',
    '{{count}} study cards will be created.',
  ],
  [
    'cardEditor.cloze.previewVariant',
    'Lücke {{current}} von {{total}}',
    'Cloze {{current}} of {{total}}',
  ],
  ['cardEditor.multipleChoice.answerPlaceholder', 'Antwort {{number}}', 'Answer {{number}}'],
  [
    'cardEditor.multipleChoice.correctCount',
    '{{count}} als richtig markiert',
    '{{count}} marked as correct',
  ],
  ['cardEditor.multipleChoice.optionCount', '{{count}} Antworten', '{{count}} answers'],
  [
    'settings.page.loadError',
    'Einstellungen konnten nicht geladen werden.',
    'The settings could not be loaded.',
  ],
  ['settings.page.saving', 'Wird gespeichert...', 'Saving...'],
  [
    'settings.page.autoSave',
    'Änderungen werden automatisch gespeichert.',
    'Changes are saved automatically.',
  ],
  [
    'settings.storage.footer',
    'Beim Wechsel werden Datenbank und Medien kopiert und die neue Datenbank geprüft. Die bisherige Kopie bleibt als Sicherheitsreserve erhalten.',
    'When the location changes, the database and media are copied and the new database is verified. The previous copy remains available as a safety backup.',
  ],
  [
    'settings.errors.load',
    'Einstellungen konnten nicht geladen werden.',
    'The settings could not be loaded.',
  ],
  [
    'settings.errors.save',
    'Einstellungen konnten nicht gespeichert werden.',
    'The settings could not be saved.',
  ],
  [
    'settings.errors.openExplorer',
    'Der Speicherort konnte nicht im Explorer angezeigt werden.',
    'The storage location could not be shown in File Explorer.',
  ],
  [
    'settings.errors.changeStorage',
    'Der Speicherort konnte nicht geändert werden.',
    'The storage location could not be changed.',
  ],
  [
    'settings.errors.restoreStorage',
    'Der Standard-Speicherort konnte nicht wiederhergestellt werden.',
    'The default storage location could not be restored.',
  ],
  [
    'settings.storageDialog.integrity',
    'Die Datenbank hat die Integritätsprüfung nicht bestanden.',
    'The database failed its integrity check.',
  ],
  [
    'settings.storageDialog.chooseTitle',
    'KORVAN Dedod-Speicherort auswählen',
    'Choose KORVAN Dedod storage location',
  ],
  ['settings.storageDialog.changeTitle', 'Speicherort ändern', 'Change storage location'],
  [
    'settings.storageDialog.changeConfirm',
    'KORVAN Dedod kopiert deine Daten nach:\n\n{{path}}\n\nDie bisherigen Daten bleiben als Sicherheitskopie erhalten.',
    'KORVAN Dedod will copy your data to:\n\n{{path}}\n\nYour existing data will remain available as a safety backup.',
  ],
  [
    'settings.storageDialog.restoreTitle',
    'Standard-Speicherort wiederherstellen',
    'Restore default storage location',
  ],
  [
    'settings.storageDialog.restoreConfirm',
    'Der aktuelle Datenbestand wird zurück in den Standard-Speicher von KORVAN Dedod kopiert.\n\nDie Daten am benutzerdefinierten Speicherort werden nicht gelöscht.',
    "The current data will be copied back to KORVAN Dedod's default storage location.\n\nThe data at the custom storage location will not be deleted.",
  ],
  [
    'cardEditor.imageOcclusion.imageError',
    'Das Bild konnte nicht geladen werden.',
    'The image could not be loaded.',
  ],
  ['cardEditor.imageOcclusion.defaultMaskLabel', 'Bereich {{count}}', 'Area {{count}}'],
  ['cardEditor.imageOcclusion.hideOne', 'Nur aktive Maske verdecken', 'Hide active mask only'],
  [
    'cardEditor.imageOcclusion.oneCard',
    '1 Lernkarte wird erzeugt.',
    '1 study card will be created.',
  ],
  [
    'cardEditor.imageOcclusion.manyCards',
    '{{count}} Lernkarten werden erzeugt.',
    '{{count}} study cards will be created.',
  ],
  [
    'cardEditor.imageOcclusion.previewVariant',
    'Verdeckung {{current}} von {{total}}',
    'Occlusion {{current}} of {{total}}',
  ],
  ['reviewSession.question', 'Frage', 'Question'],
  ['reviewSession.answer', 'Antwort', 'Answer'],
  ['reviewSession.typedRecall.inputLabel', 'Deine Antwort', 'Your answer'],
  ['reviewSession.typedRecall.placeholder', 'Antwort eintippen...', 'Type your answer...'],
  [
    'reviewSession.typedRecall.hint',
    'Tippe deine Antwort ein und prüfe sie anschließend.',
    'Type your answer and check it afterwards.',
  ],
  [
    'reviewSession.typedRecall.correct',
    'Richtig – deine Antwort stimmt überein.',
    'Correct – your answer matches.',
  ],
  [
    'reviewSession.typedRecall.incorrect',
    'Nicht ganz – vergleiche deine Eingabe mit der erwarteten Antwort.',
    'Not quite – compare your input with the expected answer.',
  ],
  [
    'reviewSession.typedRecall.notEntered',
    'Du hast keine Antwort eingegeben.',
    'You did not enter an answer.',
  ],
  ['reviewSession.typedRecall.expectedAnswer', 'Erwartete Antwort', 'Expected answer'],
  ['reviewSession.cloze.solution', 'Lösung', 'Solution'],
  [
    'reviewSession.imageOcclusion.imageMissing',
    'Das Bild konnte nicht geladen werden.',
    'The image could not be loaded.',
  ],
  [
    'reviewSession.multipleChoice.selectMultiple',
    'Mehrere Antworten möglich',
    'Multiple answers possible',
  ],
  ['reviewSession.multipleChoice.selectOne', 'Eine Antwort wählen', 'Select one answer'],
  ['reviewSession.multipleChoice.correct', 'Richtig beantwortet', 'Correct'],
  ['reviewSession.multipleChoice.incorrect', 'Nicht ganz richtig', 'Not quite correct'],
  [
    'reviewSession.renderer.unsupportedTitle',
    'Kartentyp kann noch nicht gelernt werden.',
    'This card type cannot be studied yet.',
  ],
  [
    'reviewSession.renderer.unsupportedDescription',
    'Für den Kartentyp „{{type}}“ ist noch kein Lern-Renderer registriert.',
    'No study renderer is registered yet for card type “{{type}}”.',
  ],
  ['importExport.title', 'Import & Export', 'Import & Export'],
  [
    'importExport.subtitle',
    'Decks, Lernkarten und Backups schnell übertragen.',
    'Quickly transfer decks, flashcards, and backups.',
  ],
  ['importExport.importOnly.title', 'Lerninhalte importieren', 'Import learning content'],
  [
    'importExport.importOnly.subtitle',
    'CSV / TSV-Dateien oder ein KORVAN Dedod-Backup übernehmen.',
    'Import a CSV / TSV file or restore a KORVAN Dedod backup.',
  ],
  ['importExport.close', 'Schließen', 'Close'],
  ['importExport.footer', 'CSV / TSV · KORVAN Dedod-Backup', 'CSV / TSV · KORVAN Dedod backup'],
  ['importExport.dialog.importFileTitle', 'Lernkarten importieren', 'Import flashcards'],
  [
    'importExport.dialog.exportFileTitle',
    'KORVAN Dedod-Karten exportieren',
    'Export KORVAN Dedod cards',
  ],
  [
    'importExport.dialog.backupFileTitle',
    'KORVAN Dedod-Backup exportieren',
    'Export KORVAN Dedod backup',
  ],
  ['importExport.import.title', 'CSV / TSV importieren', 'Import CSV / TSV'],
  [
    'importExport.import.columns',
    'Erwartete Spalten: deck, front, back. Optional kann type verwendet werden.',
    'Expected columns: deck, front, back. The optional type column is also supported.',
  ],
  ['importExport.import.chooseFile', 'Datei wählen', 'Choose file'],
  ['importExport.import.running', 'Importiere...', 'Importing...'],
  ['importExport.import.runningTitle', 'Import läuft ...', 'Import in progress...'],
  [
    'importExport.import.runningDescription',
    '{{count}} Lernkarten werden gerade übertragen. Bei größeren Sammlungen kann dieser Vorgang einen Moment dauern.',
    '{{count}} flashcards are being transferred. Large collections may take a moment to import.',
  ],
  [
    'importExport.import.runningWarning',
    'Bitte KORVAN Dedod während des Imports nicht schließen.',
    'Please do not close KORVAN Dedod while the import is running.',
  ],
  ['importExport.import.buttonOne', '1 Karte importieren', 'Import 1 card'],
  ['importExport.import.buttonMany', '{{count}} Karten importieren', 'Import {{count}} cards'],
  ['importExport.preview.title', 'Importvorschau', 'Import preview'],
  ['importExport.preview.decks', 'Decks', 'Decks'],
  ['importExport.preview.cards', 'Karten', 'Cards'],
  ['importExport.preview.issues', 'Probleme', 'Issues'],
  [
    'importExport.preview.needsCorrection',
    'Datei muss korrigiert werden',
    'The file needs to be corrected',
  ],
  ['importExport.preview.row', 'Zeile {{row}}', 'Row {{row}}'],
  ['importExport.preview.moreIssueOne', '+1 weiteres Problem', '+1 more issue'],
  ['importExport.preview.moreIssueMany', '+{{count}} weitere Probleme', '+{{count}} more issues'],
  ['importExport.preview.ready', 'Bereit zum Import', 'Ready to import'],
  [
    'importExport.preview.valid',
    'Alle Zeilen wurden erfolgreich geprüft.',
    'All rows were validated successfully.',
  ],
  [
    'importExport.preview.reuseDecks',
    'Bestehende Decks mit gleichem Namen werden weiterverwendet.',
    'Existing decks with the same name will be reused.',
  ],
  ['importExport.issue.missingDeck', 'Deck fehlt.', 'Deck is missing.'],
  ['importExport.issue.missingFront', 'Frage fehlt.', 'Question is missing.'],
  ['importExport.issue.missingBack', 'Antwort fehlt.', 'Answer is missing.'],
  [
    'importExport.issue.frontTooLong',
    'Die Frage ist länger als 1 MB.',
    'The question is longer than 1 MB.',
  ],
  [
    'importExport.issue.backTooLong',
    'Die Antwort ist länger als 1 MB.',
    'The answer is longer than 1 MB.',
  ],
  [
    'importExport.issue.unsupportedType',
    'Kartentyp „{{type}}“ wird noch nicht unterstützt.',
    'Card type “{{type}}” is not supported yet.',
  ],
  [
    'importExport.errors.unclosedQuote',
    'Die CSV-Datei enthält ein nicht geschlossenes Anführungszeichen.',
    'The CSV file contains an unclosed quotation mark.',
  ],
  ['importExport.errors.emptyFile', 'Die Datei enthält keine Daten.', 'The file contains no data.'],
  [
    'importExport.errors.missingColumns',
    'Benötigte Spalten: deck, front und back.',
    'Required columns: deck, front and back.',
  ],
  [
    'importExport.errors.invalidRows',
    'Der Import enthält noch ungültige Zeilen.',
    'The import still contains invalid rows.',
  ],
  [
    'importExport.errors.noImportableCards',
    'Es wurden keine importierbaren Karten gefunden.',
    'No importable cards were found.',
  ],
  [
    'importExport.errors.noExportCards',
    'Es sind noch keine Karten zum Exportieren vorhanden.',
    'There are no cards to export yet.',
  ],
  [
    'importExport.errors.exportTooLarge',
    'Der Export wäre größer als 64 MB und ließe sich so nicht wieder importieren. Exportiere einzelne Decks.',
    'The export would be larger than 64 MB and could not be imported again. Export single decks instead.',
  ],
  [
    'importExport.errors.readFile',
    'Die Datei konnte nicht gelesen werden.',
    'The file could not be read.',
  ],
  ['importExport.errors.importFailed', 'Import fehlgeschlagen.', 'Import failed.'],
  ['importExport.errors.exportFailed', 'Export fehlgeschlagen.', 'Export failed.'],
  ['importExport.success.cardOne', '1 Karte importiert', '1 card imported'],
  ['importExport.success.cardMany', '{{count}} Karten importiert', '{{count}} cards imported'],
  ['importExport.success.deckOne', '1 neues Deck erstellt', '1 new deck created'],
  ['importExport.success.deckMany', '{{count}} neue Decks erstellt', '{{count}} new decks created'],
  [
    'importExport.success.export',
    'CSV-Export wurde erfolgreich gespeichert.',
    'CSV export was saved successfully.',
  ],
  [
    'importExport.success.backupExport',
    'KORVAN Dedod-Backup wurde erfolgreich gespeichert.',
    'The KORVAN Dedod backup was saved successfully.',
  ],
  [
    'importExport.success.skippedOne',
    '1 Karte ohne Text wurde nicht exportiert.',
    '1 card without text was not exported.',
  ],
  [
    'importExport.success.skippedMany',
    '{{count}} Karten ohne Text wurden nicht exportiert.',
    '{{count}} cards without text were not exported.',
  ],
  ['importExport.export.title', 'Exportieren', 'Export'],
  [
    'importExport.export.description',
    'Decks als CSV oder als vollständiges KORVAN Dedod-Backup exportieren.',
    'Export decks as CSV or as a complete KORVAN Dedod backup.',
  ],
  ['importExport.export.button', 'Exportieren', 'Export'],
  ['importExport.export.scope', 'Umfang', 'Scope'],
  ['importExport.export.allDecks', 'Alle Decks', 'All decks'],
  ['importExport.export.format', 'Format', 'Format'],
  ['importExport.export.csvTitle', 'CSV - Lerninhalte', 'CSV - learning content'],
  [
    'importExport.export.csvDescription',
    'Frage-Antwort- und Texteingabe-Karten. Ohne Lernfortschritt.',
    'Question-and-answer and typed-recall cards. Learning progress is not included.',
  ],
  ['importExport.export.backupTitle', 'KORVAN Dedod-Backup', 'KORVAN Dedod backup'],
  [
    'importExport.export.backupDescription',
    'Vollständige ausgewählte Decks inklusive Kartentyp-Daten, FSRS-Lernfortschritt, Wiederholungen, Bildern und Covers.',
    'Complete selected decks including card-type data, FSRS learning progress, reviews, images, and covers.',
  ],
  ['importExport.export.loadingDecks', 'Decks werden geladen...', 'Loading decks...'],
  [
    'importExport.export.noDecks',
    'Noch keine Decks zum Exportieren.',
    'There are no decks to export yet.',
  ],
  [
    'importExport.export.deckLoadFailed',
    'Decks konnten nicht geladen werden.',
    'The decks could not be loaded.',
  ],
  ['importExport.export.running', 'Exportiere...', 'Exporting...'],
  ['importExport.restore.title', 'KORVAN-Backup wiederherstellen', 'Restore KORVAN backup'],
  [
    'importExport.restore.description',
    'Stellt Decks, Kartentypen, Lernfortschritt, Wiederholungen, Bilder und Covers aus einer .korvan-Datei wieder her.',
    'Restore decks, card types, learning progress, reviews, images, and covers from a .korvan file.',
  ],
  ['importExport.restore.choose', 'Backup auswählen', 'Choose backup'],
  [
    'importExport.restore.dialogTitle',
    'KORVAN Dedod-Backup auswählen',
    'Select KORVAN Dedod backup',
  ],
  ['importExport.restore.preview', 'Backup-Vorschau', 'Backup preview'],
  ['importExport.restore.decks', 'Decks', 'Decks'],
  ['importExport.restore.cards', 'Karten', 'Cards'],
  ['importExport.restore.reviews', 'Wiederholungen', 'Reviews'],
  ['importExport.restore.media', 'Medien', 'Media'],
  ['importExport.restore.scope', 'Umfang', 'Scope'],
  ['importExport.restore.scopeAll', 'Alle Decks', 'All decks'],
  ['importExport.restore.scopeDeck', 'Einzelnes Deck', 'Single deck'],
  ['importExport.restore.appVersion', 'KORVAN-Version', 'KORVAN version'],
  ['importExport.restore.created', 'Erstellt', 'Created'],
  ['importExport.restore.learningProgress', 'Lernfortschritt', 'Learning progress'],
  ['importExport.restore.included', 'Enthalten', 'Included'],
  ['importExport.restore.notIncluded', 'Nicht enthalten', 'Not included'],
  ['importExport.restore.deck', 'Deck', 'Deck'],
  ['importExport.restore.valid', 'Backup erfolgreich geprüft', 'Backup successfully validated'],
  [
    'importExport.restore.validDescription',
    'Format, Version, Datenstruktur, Beziehungen und referenzierte Dateien sind gültig.',
    'Format, version, data structure, relationships, and referenced files are valid.',
  ],
  [
    'importExport.restore.safety',
    'Vor jeder Wiederherstellung erstellt KORVAN automatisch ein Sicherheitsbackup des aktuellen Lernbestands.',
    'Before every restore, KORVAN automatically creates a safety backup of the current learning data.',
  ],
  ['importExport.restore.action', 'Backup wiederherstellen', 'Restore backup'],
  [
    'importExport.restore.confirmTitle',
    'Wiederherstellung wirklich starten?',
    'Start the restore?',
  ],
  [
    'importExport.restore.confirmAll',
    'Alle aktuell vorhandenen Decks, Karten, Lernstände und Wiederholungen werden durch den Stand dieses Backups ersetzt. App-Einstellungen bleiben erhalten.',
    'All current decks, cards, learning states, and reviews will be replaced with the state stored in this backup. App settings remain unchanged.',
  ],
  [
    'importExport.restore.confirmDeck',
    'Das im Backup enthaltene Deck wird auf den gespeicherten Stand zurückgesetzt. Andere Decks bleiben erhalten.',
    'The deck contained in this backup will be restored to its saved state. Other decks remain unchanged.',
  ],
  [
    'importExport.restore.confirmSafety',
    'Der aktuelle Lernbestand wird vorher automatisch gesichert.',
    'The current learning data will be backed up automatically first.',
  ],
  ['importExport.restore.cancel', 'Abbrechen', 'Cancel'],
  ['importExport.restore.confirmButton', 'Jetzt wiederherstellen', 'Restore now'],
  ['importExport.restore.running', 'Wiederherstellung läuft...', 'Restoring...'],
  [
    'importExport.restore.runningWarning',
    'Bitte KORVAN Dedod während der Wiederherstellung nicht schließen.',
    'Please do not close KORVAN Dedod while the restore is running.',
  ],
  [
    'importExport.restore.invalid',
    'Das Backup konnte nicht geprüft werden oder ist ungültig.',
    'The backup could not be validated or is invalid.',
  ],
  [
    'importExport.restore.failed',
    'Die Wiederherstellung ist fehlgeschlagen. Der bisherige Datenbestand wurde geschützt.',
    'The restore failed. The previous data set was protected.',
  ],
  [
    'importExport.restore.success',
    'Backup wurde erfolgreich wiederhergestellt. KORVAN Dedod wird aktualisiert.',
    'Backup restored successfully. KORVAN Dedod is refreshing.',
  ],
  ['decks.detail.learningContentOne', '1 Lerninhalt', '1 learning item'],
  ['decks.detail.learningContentMany', '{{count}} Lerninhalte', '{{count}} learning items'],
  ['decks.detail.studyCardOne', '1 Lernkarte', '1 study card'],
  ['decks.detail.studyCardMany', '{{count}} Lernkarten', '{{count}} study cards'],
  ['decks.detail.startStudy', 'Lernen starten', 'Start studying'],
  ['decks.detail.newCard', 'Karte erstellen', 'Create card'],
  ['reviewSession.practice.start', 'Frei trainieren', 'Practice freely'],
  ['decks.cards.search', 'Lerninhalte durchsuchen...', 'Search learning content...'],
  ['decks.cards.empty', 'Noch keine Karten', 'No cards yet'],
  ['decks.cards.imageQuestion', 'Bildfrage', 'Image question'],
  ['decks.cards.imageAnswer', 'Bildantwort', 'Image answer'],
  ['decks.card.selected', 'Ausgewählter Lerninhalt', 'Selected learning item'],
  [
    'decks.card.position',
    'Lerninhalt {{current}} von {{total}}',
    'Learning item {{current}} of {{total}}',
  ],
  ['decks.learningItem.clozeOne', 'Lückentext · 1 Lernkarte', 'Cloze · 1 study card'],
  [
    'decks.learningItem.clozeMany',
    'Lückentext · {{count}} Lernkarten',
    'Cloze · {{count}} study cards',
  ],
  [
    'decks.learningItem.imageOcclusionOne',
    'Bild verdecken · 1 Lernkarte',
    'Image occlusion · 1 study card',
  ],
  [
    'decks.learningItem.imageOcclusionMany',
    'Bild verdecken · {{count}} Lernkarten',
    'Image occlusion · {{count}} study cards',
  ],
  ['decks.learningItem.imageOcclusionTitle', 'Bild verdecken', 'Image occlusion'],
  ['decks.learningItem.reverseTwo', 'Beidseitig · 2 Lernkarten', 'Bidirectional · 2 study cards'],
  ['decks.learningItem.variants', 'Erzeugte Lernkarten', 'Generated study cards'],
  [
    'decks.learningItem.variantHint',
    'Wähle eine Lücke aus, um ihren Kontext zu prüfen.',
    'Select a cloze deletion to inspect its context.',
  ],
  [
    'decks.learningItem.imageOcclusionVariantHint',
    'Wähle eine Verdeckung aus, um den markierten Bereich zu prüfen.',
    'Select an occlusion to inspect its marked area.',
  ],
  ['decks.learningItem.context', 'Text mit aktiver Lücke', 'Text with active cloze'],
  ['decks.learningItem.solution', 'Lösung', 'Solution'],
  [
    'decks.bulk.learningItems.countOne',
    '{{visible}} von {{total}} Lerninhalt',
    '{{visible}} of {{total}} learning item',
  ],
  [
    'decks.bulk.learningItems.countMany',
    '{{visible}} von {{total}} Lerninhalten',
    '{{visible}} of {{total}} learning items',
  ],
  [
    'decks.bulk.learningItems.selectedOne',
    '{{count}} Lerninhalt ausgewählt',
    '{{count}} learning item selected',
  ],
  [
    'decks.bulk.learningItems.selectedMany',
    '{{count}} Lerninhalte ausgewählt',
    '{{count}} learning items selected',
  ],
  ['decks.bulk.selectVisible', 'Alle sichtbaren', 'Select all visible'],
  ['decks.bulk.deselectVisible', 'Sichtbare abwählen', 'Deselect visible'],
  [
    'decks.confirm.deleteLearningItem',
    'Lerninhalt wirklich löschen? Alle daraus erzeugten Lernkarten werden ebenfalls gelöscht.',
    'Really delete this learning item? All study cards generated from it will also be deleted.',
  ],
  [
    'decks.confirm.deleteOneLearningItem',
    '1 Lerninhalt wirklich löschen? Alle daraus erzeugten Lernkarten werden ebenfalls gelöscht.',
    'Really delete 1 learning item? All study cards generated from it will also be deleted.',
  ],
  [
    'decks.confirm.deleteLearningItems',
    '{{count}} Lerninhalte wirklich löschen? Alle daraus erzeugten Lernkarten werden ebenfalls gelöscht.',
    'Really delete {{count}} learning items? All study cards generated from them will also be deleted.',
  ],
  ['decks.moveDialog.title', 'Lerninhalte verschieben', 'Move learning items'],
  [
    'decks.moveDialog.descriptionOne',
    'Wähle das Deck aus, in das der Lerninhalt verschoben werden soll.',
    'Choose the deck this learning item should be moved to.',
  ],
  [
    'decks.moveDialog.descriptionMany',
    'Wähle das Deck aus, in das die {{count}} ausgewählten Lerninhalte verschoben werden sollen.',
    'Choose the deck the {{count}} selected learning items should be moved to.',
  ],
  [
    'decks.moveDialog.noTargets',
    'Es gibt kein weiteres Deck, in das Lerninhalte verschoben werden können.',
    'There is no other deck available to move learning items to.',
  ],
  ['decks.moveDialog.target', 'Ziel-Deck', 'Destination deck'],
  ['decks.moveDialog.deckCardOne', '1 Lernkarte', '1 study card'],
  ['decks.moveDialog.deckCardMany', '{{count}} Lernkarten', '{{count}} study cards'],
  ['decks.moveDialog.confirm', 'Verschieben', 'Move'],
];

describe('dictionaries', () => {
  it('hold the same keys', () => {
    // Guards: a key added to one language only, which would show as its key in the other.
    expect(Object.keys(DICTIONARY_EN).sort()).toEqual(Object.keys(DICTIONARY_DE).sort());
  });

  it('hold every key that a screen or the data layer uses', () => {
    // Guards: a lookup that misses at run time (the type check does not see keys built as text).
    const used = usedKeys();
    expect(used.size).toBeGreaterThan(20);
    // A counted text is named without its ending; both of its forms must be there.
    const held = (key: string) =>
      [DICTIONARY_DE, DICTIONARY_EN].every(
        (dictionary) =>
          key in dictionary || (`${key}One` in dictionary && `${key}Many` in dictionary),
      );
    const missing = [...used]
      .filter(([key]) => !held(key))
      .map(([key, file]) => `${key} (${file})`);
    expect(missing).toEqual([]);
  });

  it.each(Object.keys(DICTIONARY_DE))('%s has the same placeholders in both languages', (key) => {
    // Guards: a translation that drops or renames a placeholder, which would show as "{{…}}".
    expect(placeholders(DICTIONARIES.en[key])).toEqual(placeholders(DICTIONARIES.de[key]));
    expect(DICTIONARIES.de[key].trim()).not.toBe('');
    expect(DICTIONARIES.en[key].trim()).not.toBe('');
  });

  it.each(FIXED_TEXTS)('%s keeps its fixed wording', (key, german, english) => {
    // Guards: a reworded text that other screens, tests or the user rely on.
    expect([DICTIONARIES.de[key], DICTIONARIES.en[key]]).toEqual([german, english]);
  });

  it('pairs every countable text: a "One" key has its "Many" key and back', () => {
    // Guards: a caller picking the form for a count and finding only one of them.
    const keys = new Set(Object.keys(DICTIONARY_DE));
    // Names that end in "One" without being a count ("hide one mask", "select one answer").
    const notCounts = new Set([
      'cardEditor.imageOcclusion.hideOne',
      'reviewSession.multipleChoice.selectOne',
    ]);
    const unpaired = [...keys].filter((key) => {
      if (notCounts.has(key)) return false;
      const one = /One$/.exec(key) ? key.replace(/One$/, 'Many') : null;
      const many = /Many$/.exec(key) ? key.replace(/Many$/, 'One') : null;
      return (one && !keys.has(one)) || (many && !keys.has(many));
    });
    expect(unpaired).toEqual([]);
  });
});

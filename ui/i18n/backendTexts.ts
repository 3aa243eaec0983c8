// The backend's failure texts and what the page shows for them in each language. The backend
// answers in German and keeps doing so (tests and other programs read its texts); the page
// names each text by its stable beginning. In a beginning, {{a}} and {{b}} stand for what varies
// inside it (an id, a name, a version); whatever follows the beginning (a path, the system's
// reason, a nested failure) is kept as the detail. One entry a line: key: [German, English].
export const BACKEND_TEXTS = {
  // Notes and cards
  importRowFront: [
    'Importkarte {{a}}: Frage fehlt.',
    'Import card {{a}}: the question is missing.',
  ],
  importRowBack: ['Importkarte {{a}}: Antwort fehlt.', 'Import card {{a}}: the answer is missing.'],
  importRow: ['Importkarte {{a}}: ', 'Import card {{a}}: '],
  importQuestionTooLong: ['Die Frage ist länger als 1 MB.', 'The question is longer than 1 MB.'],
  importAnswerTooLong: ['Die Antwort ist länger als 1 MB.', 'The answer is longer than 1 MB.'],
  importContentTooLong: [
    'Der Karteninhalt ist länger als 4 MB.',
    'The card content is longer than 4 MB.',
  ],
  importFileRead: ['Die Datei konnte nicht gelesen werden', 'The file could not be read'],
  importFileNotRegular: [
    'Die Datei konnte nicht gelesen werden: keine gewöhnliche Datei',
    'The file could not be read: not a regular file',
  ],
  importFileNotText: [
    'Die Datei ist keine gültige {{a}}-Textdatei.',
    'The file is not a valid {{a}} text file.',
  ],
  importFileTooLarge: [
    'Die Datei ist zu groß für den Import ({{a}}, höchstens {{b}}).',
    'The file is too large to import ({{a}}, at most {{b}}).',
  ],
  areaSave: ['Fachgebiet konnte nicht gespeichert werden', 'The subject area could not be saved'],
  deckSave: ['Deck konnte nicht gespeichert werden', 'The deck could not be saved'],
  cardSave: ['Karte konnte nicht gespeichert werden', 'The card could not be saved'],
  cardLoad: ['Karte konnte nicht geladen werden', 'The card could not be loaded'],
  cardUpdate: ['Karte konnte nicht aktualisiert werden', 'The card could not be updated'],
  cardNotFound: ['Karte wurde nicht gefunden.', 'The card was not found.'],
  cardTypeUnsupported: [
    'Kartentyp wird von der Single-Card-Persistenz nicht unterstützt: ',
    'This card type cannot be stored as a single card: ',
  ],
  cardTypeChange: [
    'Kartentyp kann nicht von {{a}} nach {{b}} geändert werden.',
    'The card type cannot be changed from {{a}} to {{b}}.',
  ],
  clozeNeedsCard: [
    'Lückentext benötigt mindestens eine Lernkarte.',
    'A cloze needs at least one study card.',
  ],
  clozeKeyInvalid: ['Ungültiger Cloze-Template-Key: ', 'Invalid cloze template key: '],
  clozeEmpty: [
    'Cloze-Frage und -Antwort dürfen nicht leer sein.',
    'The cloze question and answer must not be empty.',
  ],
  clozeKeyDuplicate: ['Doppelter Cloze-Template-Key: ', 'Duplicate cloze template key: '],
  clozeSave: ['Lückentext konnte nicht gespeichert werden', 'The cloze could not be saved'],
  clozeLoad: ['Lückentext konnte nicht geladen werden', 'The cloze could not be loaded'],
  clozeUpdate: ['Lückentext konnte nicht aktualisiert werden', 'The cloze could not be updated'],
  clozeNotCloze: ['Ausgewählte Karte ist kein Lückentext.', 'The selected card is not a cloze.'],
  clozeNoNote: ['Lückentext besitzt keine gültige Note-ID.', 'The cloze has no valid note id.'],
  clozeCardsLoad: [
    'Bestehende Cloze-Karten konnten nicht geladen werden',
    'The existing cloze cards could not be loaded',
  ],
  occlusionNeedsMask: [
    'Bild verdecken benötigt mindestens eine Maske.',
    'Image occlusion needs at least one mask.',
  ],
  occlusionKeyInvalid: ['Ungültiger Masken-Template-Key: ', 'Invalid mask template key: '],
  occlusionNeedsLabel: ['Jede Maske benötigt eine Bezeichnung.', 'Every mask needs a label.'],
  occlusionKeyDuplicate: ['Doppelter Masken-Template-Key: ', 'Duplicate mask template key: '],
  occlusionSave: [
    'Bildverdeckung konnte nicht gespeichert werden',
    'The image occlusion could not be saved',
  ],
  occlusionLoad: [
    'Bildverdeckung konnte nicht geladen werden',
    'The image occlusion could not be loaded',
  ],
  occlusionUpdate: [
    'Bildverdeckung konnte nicht aktualisiert werden',
    'The image occlusion could not be updated',
  ],
  occlusionNotOcclusion: [
    'Ausgewählte Karte ist keine Bildverdeckung.',
    'The selected card is not an image occlusion.',
  ],
  occlusionNoNote: [
    'Bildverdeckung besitzt keine gültige Note-ID.',
    'The image occlusion has no valid note id.',
  ],
  occlusionCardsLoad: [
    'Bestehende Masken-Karten konnten nicht geladen werden',
    'The existing mask cards could not be loaded',
  ],
  reverseNeedsTwo: [
    'Beidseitig benoetigt genau zwei Lernkarten.',
    'A two-sided card needs exactly two study cards.',
  ],
  reverseVariants: ['Ungueltige Beidseitig-Varianten.', 'Invalid two-sided variants.'],
  reverseBothSides: ['Beide Seiten muessen Inhalt enthalten.', 'Both sides must have content.'],
  reverseSave: [
    'Beidseitig konnte nicht gespeichert werden',
    'The two-sided card could not be saved',
  ],
  reverseLoad: ['Beidseitig konnte nicht gelesen werden', 'The two-sided card could not be read'],
  reverseUpdate: [
    'Beidseitig konnte nicht aktualisiert werden',
    'The two-sided card could not be updated',
  ],
  reverseNotReverse: [
    'Der Lerninhalt ist nicht vom Typ Beidseitig.',
    'The learning item is not two-sided.',
  ],
  reverseNoNote: [
    'Beidseitig-Lerninhalt besitzt keine Note.',
    'The two-sided learning item has no note.',
  ],
  transactionCommitAscii: [
    'Transaktion konnte nicht bestaetigt werden',
    'The transaction could not be committed',
  ],
  transactionCommit: [
    'Transaktion konnte nicht bestätigt werden',
    'The transaction could not be committed',
  ],
  transactionBegin: [
    'Transaktion konnte nicht gestartet werden',
    'The transaction could not be started',
  ],
  databaseFileMissing: [
    'Datenbankdatei wurde nicht gefunden: ',
    'The database file was not found: ',
  ],
  sqliteConnection: ['SQLite-Verbindung fehlgeschlagen: ', 'The SQLite connection failed: '],
  imageSide: ['Ungueltige Kartenseite fuer ein Bild: ', 'Invalid card side for an image: '],
  imageFileMissing: ['Bilddatei fehlt: ', 'An image file is missing: '],
  imageFileSync: [
    'Bilddatei konnte nicht gesichert werden: ',
    'An image file could not be written to the disk: ',
  ],
  // The collection as a whole
  collectionBusy: [
    'Der Lernbestand wird gerade verschoben oder wiederhergestellt. Die Änderung wurde nicht gespeichert; bitte nach Abschluss erneut versuchen.',
    'Your collection is being moved or restored. The change was not saved; please try again once that has finished.',
  ],
  collectionDamaged: [
    'Die Sammlung ist beschaedigt und wird nicht geoeffnet ({{a}}): ',
    'The collection is damaged and is not opened ({{a}}): ',
  ],
  damagedCollectionKeep: [
    'Beschaedigte Sammlung konnte nicht beiseitegelegt werden: ',
    'The damaged collection could not be set aside: ',
  ],
  emptyDatabaseCreate: [
    'Leere Datenbank konnte nicht angelegt werden: ',
    'The empty database could not be created: ',
  ],
  // Card transfers
  transferToken: ['Selka-Transfer-Token ist ungültig.', 'The Selka transfer token is invalid.'],
  transferJson: ['Selka-Transfer ist ungültiges JSON: ', 'The Selka transfer is not valid JSON: '],
  transferEmptyField: [
    'Selka-Transfer enthält ein leeres Pflichtfeld.',
    'The Selka transfer has an empty required field.',
  ],
  transferChoiceIncomplete: [
    'Multiple-Choice-Transfer ist unvollständig.',
    'The multiple-choice transfer is incomplete.',
  ],
  transferChoiceAnswer: [
    'Multiple-Choice-Antwort ist ungültig.',
    'The multiple-choice answer is invalid.',
  ],
  transferVersion: [
    'Selka-Transfer-Version wird nicht unterstützt.',
    'This Selka transfer version is not supported.',
  ],
  transferSource: [
    'Selka-Transfer besitzt eine ungültige Quelle.',
    'The Selka transfer has an invalid source.',
  ],
  transferCardCount: [
    'Selka-Transfer enthält eine ungültige Kartenanzahl.',
    'The Selka transfer has an invalid card count.',
  ],
  transferNotFound: ['Selka-Transfer wurde nicht gefunden.', 'The Selka transfer was not found.'],
  transferTooLarge: ['Selka-Transfer ist zu groß.', 'The Selka transfer is too large.'],
  transferRead: [
    'Selka-Transfer konnte nicht gelesen werden: ',
    'The Selka transfer could not be read: ',
  ],
  transferRemove: [
    'Selka-Transfer konnte nicht entfernt werden: ',
    'The Selka transfer could not be removed: ',
  ],
  transferTextTooLarge: [
    'Selka-Transfer: Karte {{a}} enthält einen Text über 1 MB.',
    'Selka transfer: card {{a}} holds a text over 1 MB.',
  ],
  transferRowType: [
    'Transferkarte {{a}}: Kartentyp wird nicht unterstützt.',
    'Transfer card {{a}}: the card type is not supported.',
  ],
  transferRowNoCard: [
    'Transferkarte {{a}}: Lernkarte fehlt.',
    'Transfer card {{a}}: the study card is missing.',
  ],
  transferRowFront: [
    'Transferkarte {{a}}: Frage fehlt.',
    'Transfer card {{a}}: the question is missing.',
  ],
  transferRowBack: [
    'Transferkarte {{a}}: Antwort fehlt.',
    'Transfer card {{a}}: the answer is missing.',
  ],
  transferRow: ['Transferkarte {{a}}: ', 'Transfer card {{a}}: '],
  transferDeck: ['Transfer-Deck ist ungültig.', 'The transfer deck is invalid.'],
  transferImportPrepare: [
    'Selka-Import konnte nicht vorbereitet werden',
    'The Selka import could not be prepared',
  ],
  transferImportCheck: [
    'Selka-Import konnte nicht geprüft werden',
    'The Selka import could not be checked',
  ],
  // Storage folder and its moves
  folderEntryRead: [
    'Dateieintrag konnte nicht gelesen werden: ',
    'A folder entry could not be read: ',
  ],
  sourceFolderRead: [
    'Quellordner konnte nicht gelesen werden: ',
    'The source folder could not be read: ',
  ],
  targetInsideSource: [
    'Der Zielordner liegt innerhalb des Quellordners: ',
    'The target folder lies inside the source folder: ',
  ],
  sourceLinksUp: [
    'Der Quellordner enthaelt eine Verknuepfung auf einen seiner Oberordner: ',
    'The source folder holds a link to one of its parent folders: ',
  ],
  fileCopy: ['Datei konnte nicht kopiert werden: ', 'A file could not be copied: '],
  fileCopyNamed: [
    'Datei konnte nicht kopiert werden ({{a}}): ',
    'A file could not be copied ({{a}}): ',
  ],
  targetFolderCreate: [
    'Zielordner konnte nicht erstellt werden: ',
    'The target folder could not be created: ',
  ],
  diskFull: [
    'Auf dem Datenträger ist nicht genug Speicherplatz frei',
    'There is not enough free space on the disk',
  ],
  databaseCopy: ['Datenbank konnte nicht kopiert werden: ', 'The database could not be copied: '],
  sourceDatabaseMissing: [
    'Quelldatenbank wurde nicht gefunden: ',
    'The source database was not found: ',
  ],
  appFolderCreate: [
    'KORVAN Dedod-Zielordner konnte nicht erstellt werden: ',
    'The KORVAN Dedod target folder could not be created: ',
  ],
  defaultDatabaseBackup: [
    'Sicherung der bisherigen Standard-Datenbank fehlgeschlagen: ',
    'Saving a copy of the previous default database failed: ',
  ],
  defaultDatabaseReplace: [
    'Alte Standard-Datenbank konnte nicht ersetzt werden: ',
    'The old default database could not be replaced: ',
  ],
  currentDatabaseMissing: [
    'Aktuelle Datenbank wurde nicht gefunden: ',
    'The current database was not found: ',
  ],
  targetNoParent: [
    'Zielpfad hat keinen übergeordneten Ordner.',
    'The target path has no parent folder.',
  ],
  newDatabasePrepare: [
    'Neue Datenbank konnte nicht vorbereitet werden: ',
    'The new database could not be prepared: ',
  ],
  newDefaultDatabase: [
    'Neue Standard-Datenbank konnte nicht aktiviert werden: ',
    'The new default database could not be activated: ',
  ],
  databaseBackupRestore: [
    'Datenbank-Backup konnte nicht wiederhergestellt werden: ',
    'The database copy could not be put back: ',
  ],
  databaseRollback: ['Fehler beim Rollback der Datenbank: ', 'Putting the database back failed: '],
  databasePathNoFolder: [
    'Datenbankpfad besitzt keinen Zielordner.',
    'The database path has no folder.',
  ],
  folderCreate: ['Ordner konnte nicht erstellt werden: ', 'A folder could not be created: '],
  folderRead: ['Ordner konnte nicht gelesen werden: ', 'A folder could not be read: '],
  folderRemove: ['Ordner konnte nicht entfernt werden: ', 'A folder could not be removed: '],
  folderRename: ['Ordner konnte nicht umbenannt werden: ', 'A folder could not be renamed: '],
  fileRemove: ['Datei konnte nicht entfernt werden: ', 'A file could not be removed: '],
  dataFolderNotFolder: [
    'Erwarteter Datenordner ist keine Verzeichnisstruktur: ',
    'The expected data folder is not a folder: ',
  ],
  clockBefore1970: [
    'Systemzeit konnte nicht gelesen werden: Zeit liegt vor 1970',
    'The system time could not be read: it lies before 1970',
  ],
  // Backups: writing
  backupFileMissing: [
    'Backup unvollstaendig: Datei fehlt: ',
    'Backup incomplete: a file is missing: ',
  ],
  backupFilesMissing: [
    'Backup unvollstaendig: {{a}} Dateien fehlen: ',
    'Backup incomplete: {{a}} files are missing: ',
  ],
  backupFileRead: [
    'Datei konnte nicht fuer das Backup gelesen werden ({{a}}): ',
    'A file could not be read for the backup ({{a}}): ',
  ],
  backupEntryWouldBeTooLarge: [
    'Backup-Eintrag waere zu gross: ',
    'A backup entry would be too large: ',
  ],
  backupWouldHaveTooManyEntries: [
    'Backup enthielte zu viele Dateieintraege.',
    'The backup would hold too many file entries.',
  ],
  backupWouldBeTooLarge: ['Backup waere zu gross.', 'The backup would be too large.'],
  backupDataChanged: [
    'Backup-Daten haben sich beim Schreiben geaendert.',
    'The backup data changed while it was being written.',
  ],
  backupFileCreate: [
    'Backup-Datei konnte nicht erstellt werden: ',
    'The backup file could not be created: ',
  ],
  backupManifestWouldBeInvalid: [
    'Backup-Manifest waere ungueltig: ',
    'The backup manifest would be invalid: ',
  ],
  backupFolderCreate: [
    'Backup-Zielordner konnte nicht erstellt werden: ',
    'The backup folder could not be created: ',
  ],
  backupManifestCreate: [
    'Backup-Manifest konnte nicht angelegt werden: ',
    'The backup manifest could not be written: ',
  ],
  backupDataCreate: [
    'Backup-Daten konnten nicht angelegt werden: ',
    'The backup data could not be written: ',
  ],
  backupEntryCreate: [
    'Backup-Dateieintrag konnte nicht angelegt werden: ',
    'A backup file entry could not be written: ',
  ],
  backupFinish: [
    'Backup konnte nicht abgeschlossen werden: ',
    'The backup could not be completed: ',
  ],
  backupTransaction: [
    'Backup-Transaktion konnte nicht gestartet werden: ',
    'The backup transaction could not be started: ',
  ],
  backupTask: ['Backup-Task ist fehlgeschlagen: ', 'The backup task failed: '],
  backupSnapshot: [
    'Backup-Snapshot konnte nicht abgeschlossen werden: ',
    'The backup snapshot could not be completed: ',
  ],
  backupCheck: ['Backup-Pruefung ist fehlgeschlagen: ', 'Checking the backup failed: '],
  backupReadAreas: [
    'Fachgebiete konnten nicht fuer das Backup gelesen werden: ',
    'The subject areas could not be read for the backup: ',
  ],
  backupReadDecks: [
    'Decks konnten nicht fuer das Backup gelesen werden: ',
    'The decks could not be read for the backup: ',
  ],
  backupReadNotes: [
    'Card Notes konnten nicht fuer das Backup gelesen werden: ',
    'The card notes could not be read for the backup: ',
  ],
  backupReadCards: [
    'Karten konnten nicht fuer das Backup gelesen werden: ',
    'The cards could not be read for the backup: ',
  ],
  backupReadReviews: [
    'Wiederholungen konnten nicht fuer das Backup gelesen werden: ',
    'The reviews could not be read for the backup: ',
  ],
  backupReadCardMedia: [
    'Kartenmedien konnten nicht fuer das Backup gelesen werden: ',
    'The card images could not be read for the backup: ',
  ],
  backupReadNoteMedia: [
    'Note-Medien konnten nicht fuer das Backup gelesen werden: ',
    'The note images could not be read for the backup: ',
  ],
  backupDeckNotFound: [
    'Das ausgewaehlte Deck wurde nicht gefunden.',
    'The selected deck was not found.',
  ],
  backupCardMedia: ['Kartenmedium {{a}}: ', 'Card image {{a}}: '],
  backupNoteMedia: ['Notizmedium {{a}}: ', 'Note image {{a}}: '],
  backupDeck: ['Deck {{a}}: ', 'Deck {{a}}: '],
  // Backups: reading and checking
  backupUnsafePath: ['Unsicherer Dateipfad im Backup: ', 'Unsafe file path in the backup: '],
  backupUnknownEntry: [
    'Unbekannter Dateieintrag im Backup: ',
    'Unknown file entry in the backup: ',
  ],
  backupOpen: [
    'Backup-Datei konnte nicht geoeffnet werden: ',
    'The backup file could not be opened: ',
  ],
  backupInvalid: ['Ungueltiges KORVAN-Backup: ', 'Invalid KORVAN backup: '],
  backupTooManyEntries: [
    'Backup enthaelt zu viele Dateieintraege.',
    'The backup holds too many file entries.',
  ],
  backupEntryReadNamed: [
    'Backup-Eintrag konnte nicht gelesen werden ({{a}}): ',
    'A backup entry could not be read ({{a}}): ',
  ],
  backupEntryRead: [
    'Backup-Eintrag konnte nicht gelesen werden: ',
    'A backup entry could not be read: ',
  ],
  backupDuplicateEntry: [
    'Doppelter Dateieintrag im Backup: ',
    'Duplicate file entry in the backup: ',
  ],
  backupSizeInvalid: ['Backup-Groesse ist ungueltig.', 'The backup size is invalid.'],
  backupTooLarge: ['Backup ist zu gross.', 'The backup is too large.'],
  backupLacksEntry: ['Backup-Datei enthaelt {{a}} nicht.', 'The backup file does not hold {{a}}.'],
  backupEntryTooLarge: ['Backup-Eintrag ist zu gross: ', 'A backup entry is too large: '],
  backupManifestInvalid: ['Backup-Manifest ist ungueltig: ', 'The backup manifest is invalid: '],
  backupDataInvalid: ['Backup-Daten sind ungueltig: ', 'The backup data is invalid: '],
  backupChanged: [
    'Backup-Datei wurde waehrend des Restores veraendert.',
    'The backup file was changed during the restore.',
  ],
  backupUnsafeMediaPath: ['Unsicherer Medienpfad im Backup: ', 'Unsafe image path in the backup: '],
  backupInvalidMediaPath: [
    'Ungueltiger Medienpfad im Backup: ',
    'Invalid image path in the backup: ',
  ],
  backupNotBackup: [
    'Die Datei ist kein KORVAN Dedod-Backup.',
    'The file is not a KORVAN Dedod backup.',
  ],
  backupVersion: [
    'Backup-Version {{a}} wird von dieser KORVAN-Version nicht unterstuetzt.',
    'Backup version {{a}} is not supported by this version of KORVAN.',
  ],
  backupScopeInvalid: [
    'Backup besitzt einen ungueltigen Umfang.',
    'The backup has an invalid scope.',
  ],
  backupManifestIncomplete: [
    'Backup-Manifest ist unvollstaendig.',
    'The backup manifest is incomplete.',
  ],
  backupScope: ['Ungueltiger Backup-Umfang.', 'Invalid backup scope.'],
  backupRead: ['Backup konnte nicht gelesen werden: ', 'The backup could not be read: '],
  backupSourceMissing: ['Backup-Datei fehlt: ', 'The backup file is missing: '],
  backupEntryInvalid: ['Ungueltiger Datei-Eintrag: ', 'Invalid file entry: '],
  backupEntryLarger: [
    'Eintrag {{a}} ist groesser als angegeben',
    'Entry {{a}} is larger than stated',
  ],
  backupEmptyId: ['{{a}} enthaelt eine leere ID.', '{{a}}: an empty id.'],
  backupDuplicateId: ['{{a}} enthaelt eine doppelte ID: ', '{{a}}: a duplicate id: '],
  backupInvalidJson: ['{{a}} enthaelt ungueltiges JSON: ', '{{a}}: invalid JSON: '],
  backupAreaCount: [
    'Fachgebiets-Anzahl im Backup-Manifest stimmt nicht.',
    'The subject-area count in the backup manifest is wrong.',
  ],
  backupDeckCount: [
    'Deck-Anzahl im Backup-Manifest stimmt nicht.',
    'The deck count in the backup manifest is wrong.',
  ],
  backupNoteCount: [
    'Notiz-Anzahl im Backup-Manifest stimmt nicht.',
    'The note count in the backup manifest is wrong.',
  ],
  backupCardCount: [
    'Karten-Anzahl im Backup-Manifest stimmt nicht.',
    'The card count in the backup manifest is wrong.',
  ],
  backupReviewCount: [
    'Review-Anzahl im Backup-Manifest stimmt nicht.',
    'The review count in the backup manifest is wrong.',
  ],
  backupMediaCount: [
    'Medien-Anzahl im Backup-Manifest stimmt nicht.',
    'The image count in the backup manifest is wrong.',
  ],
  backupUnnamed: ['{{a}} besitzt keinen Namen.', '{{a}} has no name.'],
  backupBadOrder: ['{{a}} besitzt eine ungueltige Sortierung.', '{{a}} has an invalid sort order.'],
  backupBadSide: ['{{a}} besitzt eine ungueltige Seite.', '{{a}} has an invalid side.'],
  backupContentTooLarge: ['{{a}} besitzt einen Inhalt ueber 4 MB.', '{{a}} has content over 4 MB.'],
  backupFrontTooLarge: [
    '{{a}} besitzt eine Vorderseite ueber 1 MB.',
    '{{a}} has a question over 1 MB.',
  ],
  backupBackTooLarge: [
    '{{a}} besitzt eine Rueckseite ueber 1 MB.',
    '{{a}} has an answer over 1 MB.',
  ],
  backupCardType: [
    'Nicht unterstuetzter Kartentyp im Backup: ',
    'Unsupported card type in the backup: ',
  ],
  backupDuplicateAreaNames: [
    'Backup enthaelt doppelte Fachgebietsnamen.',
    'The backup holds duplicate subject-area names.',
  ],
  backupUnknownArea: [
    '{{a}} verweist auf ein unbekanntes Fachgebiet.',
    '{{a}} refers to an unknown subject area.',
  ],
  backupUnknownDeck: [
    '{{a}} verweist auf ein unbekanntes Deck.',
    '{{a}} refers to an unknown deck.',
  ],
  backupUnknownNote: [
    '{{a}} verweist auf eine unbekannte Notiz.',
    '{{a}} refers to an unknown note.',
  ],
  backupUnknownCard: [
    '{{a}} verweist auf eine unbekannte Karte.',
    '{{a}} refers to an unknown card.',
  ],
  backupSplitNote: [
    'Karte {{a}} und zugehoerige Notiz liegen in unterschiedlichen Decks.',
    'Card {{a}} and its note lie in different decks.',
  ],
  backupUnexpectedFiles: [
    'Backup enthaelt unerwartete oder nicht referenzierte Dateien.',
    'The backup holds unexpected or unreferenced files.',
  ],
  backupSingleDeck: [
    'Ein Einzeldeck-Backup muss genau ein Deck enthalten.',
    'A single-deck backup must hold exactly one deck.',
  ],
  backupSingleDeckEmpty: [
    'Einzeldeck-Backup enthaelt kein Deck.',
    'The single-deck backup holds no deck.',
  ],
  reviewLogJson: ['Review-Log enthaelt ungueltiges JSON: ', 'The review log is not valid JSON: '],
  reviewsEmptyId: ['Wiederholungen enthaelt eine leere ID.', 'The reviews hold an empty id.'],
  reviewsDuplicateId: [
    'Wiederholungen enthaelt eine doppelte ID: ',
    'The reviews hold a duplicate id: ',
  ],
  // Restores
  restoreStaging: ['Restore-Staging ist fehlgeschlagen: ', 'Preparing the restore failed: '],
  restoreStagingCreate: [
    'Restore-Staging konnte nicht erstellt werden: ',
    'The restore could not be prepared: ',
  ],
  restoreStopped: ['Restore-Staging wurde abgebrochen.', 'Preparing the restore was stopped.'],
  restoreTransaction: [
    'Restore-Transaktion konnte nicht gestartet werden: ',
    'The restore transaction could not be started: ',
  ],
  restoreRollbackFailed: [
    '{{a}}. Dateisystem-Rollback ist ebenfalls fehlgeschlagen: ',
    '{{a}}. Putting the files back failed as well: ',
  ],
  restoreImagesKeptWithBackup: [
    '{{a}}. Die Bilddateien von vor dem Restore liegen in {{b}}, das Sicherheitsbackup unter ',
    '{{a}}. The images from before the restore are in {{b}}, the safety backup at ',
  ],
  restoreImagesKept: [
    '{{a}}. Die Bilddateien von vor dem Restore liegen in ',
    '{{a}}. The images from before the restore are in ',
  ],
  safetyBackup: [
    'Automatisches Sicherheitsbackup konnte nicht erstellt werden: ',
    'The automatic safety backup could not be created: ',
  ],
  restoreFilesActivate: [
    'Restore-Dateien konnten nicht aktiviert werden: ',
    'The restored files could not be put in place: ',
  ],
  restoreDatabaseFinish: [
    'Restore-Datenbank konnte nicht abgeschlossen werden: ',
    'The restored database could not be completed: ',
  ],
  restoreRecord: ['{{a}} konnte nicht wiederhergestellt werden: ', '{{a}} could not be restored: '],
  restoreExistingData: [
    'Bestehende Lerndaten konnten nicht vorbereitet werden: ',
    'The existing learning data could not be prepared: ',
  ],
  restoreExistingDeck: [
    'Bestehendes Deck konnte nicht vorbereitet werden: ',
    'The existing deck could not be prepared: ',
  ],
  restoreAreaCheck: [
    'Vorhandenes Fachgebiet konnte nicht geprueft werden: ',
    'The existing subject area could not be checked: ',
  ],
  restoreAreaRead: [
    'Vorhandenes Fachgebiet konnte nicht gelesen werden: ',
    'The existing subject area could not be read: ',
  ],
  restoreAreaMissing: [
    'Fachgebiet {{a}} fuer Deck {{b}} fehlt im Restore.',
    'Subject area {{a}} of deck {{b}} is missing from the restore.',
  ],
  restoreReviewsPrepare: [
    'Wiederholungen konnten nicht vorbereitet werden: ',
    'The reviews could not be prepared: ',
  ],
  restoreReviewsSummary: [
    'Wiederholungen konnten nicht zusammengefasst werden: ',
    'The reviews could not be summarised: ',
  ],
  restoreCheck: [
    'Restore-Pruefung konnte nicht ausgefuehrt werden: ',
    'The restore check could not be run: ',
  ],
  restoreRelations: [
    'Restore erzeugt ungueltige Datenbank-Beziehungen.',
    'The restore would create invalid database relations.',
  ],
  restoreTargetFolder: [
    'Restore-Zielordner konnte nicht erstellt werden: ',
    'The restore folder could not be created: ',
  ],
  restoreFileCreate: [
    'Restore-Datei konnte nicht angelegt werden: ',
    'A restore file could not be created: ',
  ],
  restoreFileWrite: [
    'Restore-Datei konnte nicht geschrieben werden: ',
    'A restore file could not be written: ',
  ],
} as const satisfies Record<string, readonly [german: string, english: string]>;

/**
 * The words with which the backend names a record inside a text ("Karte <id> verweist auf …",
 * "Karten enthaelt eine leere ID."): shown in the user's language with the record's id kept.
 */
export const BACKEND_LABELS = {
  card: ['Karte', 'Card'],
  cards: ['Karten', 'Cards'],
  deck: ['Deck', 'Deck'],
  decks: ['Decks', 'Decks'],
  note: ['Notiz', 'Note'],
  notes: ['Notizen', 'Notes'],
  cardNote: ['Kartennotiz', 'Card note'],
  cardImage: ['Kartenmedium', 'Card image'],
  cardImages: ['Kartenmedien', 'Card images'],
  noteImage: ['Notizmedium', 'Note image'],
  noteImages: ['Notizmedien', 'Note images'],
  review: ['Wiederholung', 'Review'],
  area: ['Fachgebiet', 'Subject area'],
  areas: ['Fachgebiete', 'Subject areas'],
  noteContent: ['Notizinhalt', 'Note content'],
  fsrsState: ['FSRS-Lernstand', 'FSRS state'],
} as const satisfies Record<string, readonly [german: string, english: string]>;

export type BackendTextName = keyof typeof BACKEND_TEXTS;
export type BackendLabelName = keyof typeof BACKEND_LABELS;

type BackendDictionary = {
  readonly [Name in BackendTextName as `backend.${Name}`]: string;
} & {
  readonly [Name in BackendLabelName as `backend.label.${Name}`]: string;
};

/** The dictionary area of these texts: German (0) or English (1). */
export function backendDictionary(language: 0 | 1): BackendDictionary {
  const texts = Object.entries(BACKEND_TEXTS).map(([name, pair]) => [
    `backend.${name}`,
    pair[language],
  ]);
  const labels = Object.entries(BACKEND_LABELS).map(([name, pair]) => [
    `backend.label.${name}`,
    pair[language],
  ]);
  return Object.fromEntries([...texts, ...labels]) as BackendDictionary;
}

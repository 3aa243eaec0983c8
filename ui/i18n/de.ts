// The German dictionary, one map per screen area, merged in a fixed order (a key of a later
// map wins). German addresses the user with "du".

const imageValidation = {
  'imageValidation.unsupportedType': 'Nur PNG, JPEG und WebP werden unterstützt.',
  'imageValidation.tooLarge': 'Das Bild darf maximal 10 MB groß sein.',
};

const onboarding = {
  'onboarding.productName': 'KORVAN Dedod',
  'onboarding.kicker': 'Ersteinrichtung',
  'onboarding.title': 'Willkommen bei KORVAN Dedod',
  'onboarding.subtitle':
    'Wähle deine Sprache. Du kannst sie später jederzeit in den Einstellungen ändern.',
  'onboarding.languageTitle': 'Sprache auswählen',
  'onboarding.languageHint': 'Wähle die Sprache, in der du KORVAN Dedod verwenden möchtest.',
  'onboarding.continue': 'KORVAN Dedod starten',
  'onboarding.importPrompt': 'Du hast bereits Lerninhalte?',
  'onboarding.importAction': 'Daten importieren',
  'onboarding.importHint': 'Importiere vorhandene Karten und Decks, bevor du startest.',
  'onboarding.saveError': 'Die Ersteinrichtung konnte nicht gespeichert werden.',
};

const sharedAndSidebar = {
  'sidebar.localStorage': 'Daten lokal gespeichert',
  'quick.continue': 'Weiterlernen',
  'quick.dueCards': 'Fällige Karten',
  'quick.addContent': 'Lerninhalt hinzufügen',
  'quick.newDeckOrCards': 'Neues Deck oder Karten',
  'quick.import': 'Importieren',
  'quick.importHint': 'CSV / TSV hinzufügen',
};

const navigation = {
  'navigation.overview': 'Übersicht',
  'navigation.learn': 'Lernen',
  'navigation.decks': 'Decks',
  'navigation.statistics': 'Statistiken',
  'navigation.settings': 'Einstellungen',
  'navigation.quickAccess': 'Schnellzugriff',
  'sidebar.preferences.language': 'Sprache',
  'sidebar.preferences.design': 'Design',
  'sidebar.theme.dark': 'Dunkel',
  'sidebar.theme.light': 'Hell',
};

const rightPanel = {
  'right.nextDue': 'Als Nächstes fällig',
};

const decks = {
  'decks.errors.loadDecks': 'Decks konnten nicht geladen werden.',
  'decks.errors.loadCards': 'Die Karten konnten nicht geladen werden.',
  'decks.errors.deleteCards': 'Nicht alle ausgewählten Karten konnten gelöscht werden.',
  'decks.errors.moveCards': 'Die ausgewählten Lerninhalte konnten nicht verschoben werden.',
  'decks.errors.saveCard': 'Karte konnte nicht gespeichert werden.',
};

const subjectAreas = {
  'decks.subjectAreas.errors.load': 'Fachgebiete konnten nicht geladen werden.',
  'decks.subjectAreas.errors.create':
    'Fachgebiet konnte nicht erstellt werden. Der Name ist möglicherweise bereits vergeben.',
  'decks.subjectAreas.errors.save': 'Fachgebiet konnte nicht gespeichert werden.',
  'decks.subjectAreas.errors.delete': 'Fachgebiet konnte nicht gelöscht werden.',
  'decks.subjectAreas.errors.order':
    'Die Reihenfolge der Fachgebiete konnte nicht gespeichert werden.',
  'decks.subjectAreas.errors.deckOrder':
    'Die Deck-Zuordnung oder Reihenfolge konnte nicht gespeichert werden.',
};

const cardEditor = {
  'cardEditor.new': 'Neuer Lerninhalt',
  'cardEditor.editCard': 'Lerninhalt bearbeiten',
  'cardEditor.subtitle': 'Schreibe mit Markdown, Formeln und Bildern.',
  'cardEditor.edit': 'Bearbeiten',
  'cardEditor.preview': 'Vorschau',
  'cardEditor.imageDropPrimary': 'Bilder hierher ziehen oder auswählen',
  'cardEditor.imageDropHint': 'PNG, JPEG oder WebP, höchstens 10 MB pro Bild',
  'cardEditor.images': 'Bilder',
  'cardEditor.question': 'Frage',
  'cardEditor.answer': 'Antwort',
  'cardEditor.questionPlaceholder': 'Was möchtest du dir merken?',
  'cardEditor.answerPlaceholder': 'Die Antwort auf deine Frage',
  'cardEditor.previewTitle': 'Vorschau',
  'cardEditor.previewSubtitle': 'So erscheint die Karte beim Lernen.',
  'cardEditor.viewQuestionAgain': 'Frage wieder anzeigen',
  'cardEditor.showAnswer': 'Antwort anzeigen',
  'cardEditor.previewHelp': 'Prüfe die Karte und speichere deine Änderungen.',
  'cardEditor.editHelp': 'Strg+Enter speichert, Esc schließt ohne Speichern.',
  'cardEditor.cancel': 'Abbrechen',
  'cardEditor.saving': 'Wird gespeichert …',
  'cardEditor.saveChanges': 'Änderungen speichern',
  'cardEditor.createFlowHelp':
    'Nach dem Speichern kannst du direkt den nächsten Lerninhalt schreiben. Strg+Enter speichert.',
  'cardEditor.createAndContinue': 'Erstellen und weiter',
  'cardEditor.done': 'Fertig',
  'cardEditor.cloze.text': 'Lückentext',
  'cardEditor.cloze.placeholder': 'Die {{c1::Seine}} fließt durch Paris.',
  'cardEditor.cloze.help':
    'Markiere Text und lege eine Lücke an. Jede Lückennummer wird zu einer eigenen Lernkarte.',
  'cardEditor.cloze.button': 'Lücke',
  'cardEditor.cloze.createDeletion': 'Markierten Text als neue Lücke anlegen',
  'cardEditor.cloze.selectionPlaceholder': 'Antwort',
  'cardEditor.cloze.none': 'Noch keine Lücke angelegt.',
  'cardEditor.cloze.one': '1 Lernkarte wird erzeugt.',
  'cardEditor.cloze.many': '{{count}} Lernkarten werden erzeugt.',
  'cardEditor.cloze.previewVariant': 'Lücke {{current}} von {{total}}',
  'cardEditor.imageOcclusion.title': 'Bild verdecken',
  'cardEditor.imageOcclusion.help':
    'Zieh auf dem Bild Rechtecke über die Bereiche, die du abfragen möchtest. Jeder Bereich wird zu einer eigenen Lernkarte.',
  'cardEditor.imageOcclusion.chooseImage': 'Bild auswählen',
  'cardEditor.imageOcclusion.loadingImage': 'Bild wird geladen …',
  'cardEditor.imageOcclusion.imageFormats': 'PNG, JPEG oder WebP, höchstens 10 MB',
  'cardEditor.imageOcclusion.imageError': 'Das Bild konnte nicht geladen werden.',
  'cardEditor.imageOcclusion.replaceImage': 'Bild ersetzen',
  'cardEditor.imageOcclusion.drawHint':
    'Zieh ein Rechteck, um einen Bereich anzulegen. Zieh einen Bereich oder seine Griffe, um ihn zu verschieben oder seine Größe zu ändern.',
  'cardEditor.imageOcclusion.masks': 'Bereiche',
  'cardEditor.imageOcclusion.maskHelp':
    'Die Beschriftung ist die Antwort der Lernkarte, der Hinweis hilft dir beim Lernen.',
  'cardEditor.imageOcclusion.noMasks': 'Noch kein Bereich angelegt.',
  'cardEditor.imageOcclusion.maskLabelPlaceholder': 'Beschriftung',
  'cardEditor.imageOcclusion.hintPlaceholder': 'Hinweis (optional)',
  'cardEditor.imageOcclusion.deleteMask': 'Bereich löschen',
  'cardEditor.imageOcclusion.defaultMaskLabel': 'Bereich {{count}}',
  'cardEditor.imageOcclusion.mode': 'Lernmodus',
  'cardEditor.imageOcclusion.hideOne': 'Nur aktive Maske verdecken',
  'cardEditor.imageOcclusion.hideOneHint': 'Die übrigen Bereiche bleiben beim Abfragen sichtbar.',
  'cardEditor.imageOcclusion.hideAll': 'Alle Masken verdecken',
  'cardEditor.imageOcclusion.hideAllHint':
    'Alle Bereiche sind verdeckt, der abgefragte ist hervorgehoben.',
  'cardEditor.imageOcclusion.prompt': 'Frage (optional)',
  'cardEditor.imageOcclusion.promptPlaceholder': 'Zum Beispiel: Wie heißt dieser Bereich?',
  'cardEditor.imageOcclusion.oneCard': '1 Lernkarte wird erzeugt.',
  'cardEditor.imageOcclusion.manyCards': '{{count}} Lernkarten werden erzeugt.',
  'cardEditor.imageOcclusion.incomplete':
    'Wähle ein Bild und lege mindestens einen beschrifteten Bereich an, um die Vorschau zu sehen.',
  'cardEditor.imageOcclusion.previewVariant': 'Verdeckung {{current}} von {{total}}',
  'cardEditor.imageOcclusion.zoomHint': 'Strg + Mausrad zoomt das Bild.',
  'cardEditor.imageOcclusion.zoomOut': 'Verkleinern',
  'cardEditor.imageOcclusion.zoomReset': 'Zoom zurücksetzen',
  'cardEditor.imageOcclusion.zoomIn': 'Vergrößern',
  'cardEditor.reverse.title': 'Beide Richtungen',
  'cardEditor.reverse.help': 'Aus den zwei Seiten entsteht je eine Lernkarte in jede Richtung.',
  'cardEditor.reverse.twoCards': '2 Lernkarten',
  'cardEditor.reverse.sideA': 'Seite A',
  'cardEditor.reverse.sideB': 'Seite B',
  'cardEditor.reverse.sideAPlaceholder': 'Zum Beispiel ein Begriff',
  'cardEditor.reverse.sideBPlaceholder': 'Zum Beispiel seine Bedeutung',
  'cardEditor.reverse.previewHint': 'Beide Lernkarten mit Frage und Antwort.',
  'cardEditor.reverse.aToB': 'A → B',
  'cardEditor.reverse.bToA': 'B → A',
  'cardEditor.multipleChoice.title': 'Multiple Choice',
  'cardEditor.multipleChoice.help':
    'Eine Frage mit 2 bis 8 Antworten, von denen du die richtigen markierst.',
  'cardEditor.multipleChoice.question': 'Frage',
  'cardEditor.multipleChoice.questionPlaceholder': 'Wie lautet deine Frage?',
  'cardEditor.multipleChoice.answers': 'Antworten',
  'cardEditor.multipleChoice.markCorrect':
    'Tippe auf den Buchstaben, um eine Antwort als richtig zu markieren.',
  'cardEditor.multipleChoice.addAnswer': 'Antwort hinzufügen',
  'cardEditor.multipleChoice.answerPlaceholder': 'Antwort {{number}}',
  'cardEditor.multipleChoice.deleteAnswer': 'Antwort löschen',
  'cardEditor.multipleChoice.correctAnswer': 'Richtige Antwort',
  'cardEditor.multipleChoice.explanation': 'Erklärung',
  'cardEditor.multipleChoice.explanationOptional': 'Erklärung (optional)',
  'cardEditor.multipleChoice.explanationPlaceholder': 'Warum ist die Lösung richtig?',
  'cardEditor.multipleChoice.selectionMode': 'Antwortmodus',
  'cardEditor.multipleChoice.singleMode': 'Eine richtige Antwort',
  'cardEditor.multipleChoice.singleModeHint': 'Genau eine Antwort ist richtig.',
  'cardEditor.multipleChoice.multipleMode': 'Mehrere richtige Antworten',
  'cardEditor.multipleChoice.multipleModeHint': 'Mehrere Antworten können richtig sein.',
  'cardEditor.multipleChoice.correctCount': '{{count}} als richtig markiert',
  'cardEditor.multipleChoice.validationHint':
    'Fülle die Frage und alle Antworten aus und markiere mindestens eine, aber nicht alle Antworten als richtig.',
  'cardEditor.multipleChoice.optionCount': '{{count}} Antworten',
  'cardEditor.multipleChoice.singleHint': 'Eine Antwort ist richtig.',
  'cardEditor.multipleChoice.multipleHint': 'Mehrere Antworten können richtig sein.',
};

const cardTypes = {
  'cardTypes.title': 'Kartentyp',
  'cardTypes.subtitle': 'Wähle, wie du diesen Inhalt lernen möchtest.',
  'cardTypes.locked': 'Festgelegt',
  'cardTypes.preparing': '(in Vorbereitung)',
  'cardTypes.basic.label': 'Frage & Antwort',
  'cardTypes.basic.description': 'Klassische Karte mit Frage und Antwort.',
  'cardTypes.typedRecall.label': 'Antwort eintippen',
  'cardTypes.typedRecall.description': 'Tippe die Antwort ein und vergleiche sie danach.',
  'cardTypes.cloze.label': 'Lückentext',
  'cardTypes.cloze.description': 'Verdecke einen oder mehrere Teile des Textes zum Abrufen.',
  'cardTypes.imageOcclusion.label': 'Bild verdecken',
  'cardTypes.imageOcclusion.description': 'Verdecke markierte Bereiche eines Bildes beim Lernen.',
  'cardTypes.reverse.label': 'Beide Richtungen',
  'cardTypes.reverse.description': 'Erzeuge aus einem Wissenseintrag Karten für beide Richtungen.',
  'cardTypes.multipleChoice.label': 'Multiple Choice',
  'cardTypes.multipleChoice.description': 'Wähle eine oder mehrere Antworten aus Vorgaben.',
};

const settings = {
  'settings.page.loading': 'Einstellungen werden geladen...',
  'settings.page.loadError': 'Einstellungen konnten nicht geladen werden.',
  'settings.page.saving': 'Wird gespeichert...',
  'settings.page.autoSave': 'Änderungen werden automatisch gespeichert.',
  'settings.learning.title': 'Lernen',
  'settings.learning.subtitle': 'Lege fest, wie viel du jeden Tag lernen möchtest.',
  'settings.learning.dailyGoal': 'Tagesziel',
  'settings.learning.dailyGoalDescription': 'So viele Karten möchtest du pro Tag wiederholen.',
  'settings.learning.cards': 'Karten',
  'settings.algorithm.title': 'Wiederholungs-Algorithmus',
  'settings.algorithm.subtitle': 'Bestimme, wie FSRS deine Wiederholungen plant.',
  'settings.algorithm.retention': 'Ziel-Erinnerungsrate',
  'settings.algorithm.fsrsActive': 'FSRS aktiv',
  'settings.algorithm.description':
    'So wahrscheinlich sollst du dich an eine Karte erinnern, wenn sie fällig wird.',
  'settings.algorithm.fewerReviews': 'Weniger Wiederholungen',
  'settings.algorithm.higherConfidence': 'Höhere Sicherheit',
  'settings.algorithm.applied': 'Die neue Rate gilt ab deiner nächsten Bewertung.',
  'settings.appearance.title': 'Darstellung',
  'settings.appearance.subtitle': 'Sprache und Design der Oberfläche.',
  'settings.appearance.language': 'Sprache',
  'settings.appearance.languageDescription': 'In dieser Sprache zeigt KORVAN Dedod alle Texte.',
  'settings.appearance.theme': 'Design',
  'settings.appearance.themeDescription': 'Wähle zwischen hellem und dunklem Design.',
  'settings.appearance.light': 'Hell',
  'settings.appearance.dark': 'Dunkel',
  'settings.transfer.title': 'Import und Export',
  'settings.transfer.subtitle': 'Bring Karten zu KORVAN Dedod oder nimm sie mit.',
  'settings.transfer.importTitle': 'Karten importieren',
  'settings.transfer.importDescription':
    'Lies Karten aus einer CSV- oder TSV-Datei ein und prüfe sie vorher in der Vorschau.',
  'settings.transfer.preview': 'Vorschau',
  'settings.transfer.importAction': 'Import starten',
  'settings.transfer.exportTitle': 'Karten exportieren',
  'settings.transfer.exportDescription':
    'Speichere deine Karten als CSV-Datei oder sichere deinen ganzen Bestand.',
  'settings.transfer.allDecks': 'Alle Decks',
  'settings.transfer.exportAction': 'Export öffnen',
  'settings.transfer.footer': 'Import und Export laufen vollständig auf deinem Gerät.',
  'settings.storage.title': 'Daten',
  'settings.storage.subtitle': 'Hier speichert KORVAN Dedod deine Datenbank und Bilder.',
  'settings.storage.active': 'Aktiv',
  'settings.storage.loading': 'Speicherort wird geladen...',
  'settings.storage.current': 'Aktueller Speicherort',
  'settings.storage.custom': 'Eigener Ordner',
  'settings.storage.default': 'Standard-Speicherort',
  'settings.storage.restoring': 'Wird wiederhergestellt...',
  'settings.storage.restoreDefault': 'Standard wiederherstellen',
  'settings.storage.copying': 'Wird kopiert...',
  'settings.storage.change': 'Speicherort ändern',
  'settings.storage.database': 'Datenbank',
  'settings.storage.cardImages': 'Kartenbilder',
  'settings.storage.deckCovers': 'Deck-Cover',
  'settings.storage.footer':
    'Beim Wechsel werden Datenbank und Medien kopiert und die neue Datenbank geprüft. Die bisherige Kopie bleibt als Sicherheitsreserve erhalten.',
  'settings.storage.openExplorer': 'Im Dateimanager zeigen',
  'settings.storage.copyPath': 'Pfad kopieren',
  'settings.errors.load': 'Einstellungen konnten nicht geladen werden.',
  'settings.errors.save': 'Einstellungen konnten nicht gespeichert werden.',
  'settings.errors.openExplorer': 'Der Speicherort konnte nicht im Explorer angezeigt werden.',
  'settings.errors.changeStorage': 'Der Speicherort konnte nicht geändert werden.',
  'settings.errors.restoreStorage':
    'Der Standard-Speicherort konnte nicht wiederhergestellt werden.',
  'settings.storageDialog.integrity': 'Die Datenbank hat die Integritätsprüfung nicht bestanden.',
  'settings.storageDialog.chooseTitle': 'KORVAN Dedod-Speicherort auswählen',
  'settings.storageDialog.changeTitle': 'Speicherort ändern',
  'settings.storageDialog.changeConfirm':
    'KORVAN Dedod kopiert deine Daten nach:\n\n{{path}}\n\nDie bisherigen Daten bleiben als Sicherheitskopie erhalten.',
  'settings.storageDialog.restoreTitle': 'Standard-Speicherort wiederherstellen',
  'settings.storageDialog.restoreConfirm':
    'Der aktuelle Datenbestand wird zurück in den Standard-Speicher von KORVAN Dedod kopiert.\n\nDie Daten am benutzerdefinierten Speicherort werden nicht gelöscht.',
};

const reviewSession = {
  'reviewSession.question': 'Frage',
  'reviewSession.answer': 'Antwort',
  'reviewSession.typedRecall.inputLabel': 'Deine Antwort',
  'reviewSession.typedRecall.placeholder': 'Antwort eintippen...',
  'reviewSession.typedRecall.hint': 'Tippe deine Antwort ein und prüfe sie anschließend.',
  'reviewSession.typedRecall.correct': 'Richtig – deine Antwort stimmt überein.',
  'reviewSession.typedRecall.incorrect':
    'Nicht ganz – vergleiche deine Eingabe mit der erwarteten Antwort.',
  'reviewSession.typedRecall.notEntered': 'Du hast keine Antwort eingegeben.',
  'reviewSession.typedRecall.expectedAnswer': 'Erwartete Antwort',
  'reviewSession.cloze.solution': 'Lösung',
  'reviewSession.renderer.unsupportedTitle': 'Kartentyp kann noch nicht gelernt werden.',
  'reviewSession.renderer.unsupportedDescription':
    'Für den Kartentyp „{{type}}“ ist noch kein Lern-Renderer registriert.',
  'reviewSession.imageOcclusion.imageMissing': 'Das Bild konnte nicht geladen werden.',
  'reviewSession.multipleChoice.selectOne': 'Eine Antwort wählen',
  'reviewSession.multipleChoice.selectMultiple': 'Mehrere Antworten möglich',
  'reviewSession.multipleChoice.correct': 'Richtig beantwortet',
  'reviewSession.multipleChoice.incorrect': 'Nicht ganz richtig',
};

const markdownToolbar = {
  'markdown.undo': 'Rückgängig',
  'markdown.redo': 'Wiederholen',
  'markdown.bold': 'Fett',
  'markdown.italic': 'Kursiv',
  'markdown.strike': 'Durchgestrichen',
  'markdown.heading': 'Überschrift',
  'markdown.bulletList': 'Aufzählung',
  'markdown.orderedList': 'Nummerierte Liste',
  'markdown.quote': 'Zitat',
  'markdown.code': 'Codeblock',
  'markdown.link': 'Link',
  'markdown.math': 'Formel',
  'markdown.mathInline': 'Formel im Text',
  'markdown.mathInlineHint': 'Zwischen $ … $, mitten im Satz',
  'markdown.mathBlock': 'Formelblock',
  'markdown.mathBlockHint': 'Zwischen $$ … $$, in eigenen Zeilen',
  'markdown.table': 'Tabelle einfügen',
  'markdown.rows': 'Zeilen',
  'markdown.columns': 'Spalten',
};

export const DICTIONARY_DE = Object.freeze({
  ...imageValidation,
  ...onboarding,
  ...sharedAndSidebar,
  ...navigation,
  ...rightPanel,
  ...decks,
  ...subjectAreas,
  ...cardEditor,
  ...cardTypes,
  ...settings,
  ...reviewSession,
  ...markdownToolbar,
});

/** Every key of the dictionaries; the English one holds exactly the same (checked by type). */
export type TranslationKey = keyof typeof DICTIONARY_DE;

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
  ...markdownToolbar,
});

/** Every key of the dictionaries; the English one holds exactly the same (checked by type). */
export type TranslationKey = keyof typeof DICTIONARY_DE;

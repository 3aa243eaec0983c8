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
  ...markdownToolbar,
});

/** Every key of the dictionaries; the English one holds exactly the same (checked by type). */
export type TranslationKey = keyof typeof DICTIONARY_DE;

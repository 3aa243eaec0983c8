// The English dictionary, in the same area maps and order as the German one. Each map is
// checked against the German keys, and the whole against all of them, so neither dictionary
// can have a key the other lacks.
import type { TranslationKey } from './de';

type AreaMap = Partial<Record<TranslationKey, string>>;

const imageValidation = {
  'imageValidation.unsupportedType': 'Only PNG, JPEG and WebP are supported.',
  'imageValidation.tooLarge': 'The image must not exceed 10 MB.',
} satisfies AreaMap;

const onboarding = {
  'onboarding.productName': 'KORVAN Dedod',
  'onboarding.kicker': 'Initial setup',
  'onboarding.title': 'Welcome to KORVAN Dedod',
  'onboarding.subtitle': 'Choose your language. You can change it later at any time in Settings.',
  'onboarding.languageTitle': 'Choose your language',
  'onboarding.languageHint': 'Select the language you want to use in KORVAN Dedod.',
  'onboarding.continue': 'Start KORVAN Dedod',
  'onboarding.importPrompt': 'Already have learning content?',
  'onboarding.importAction': 'Import data',
  'onboarding.importHint': 'Import existing cards and decks before you start.',
  'onboarding.saveError': 'The initial setup could not be saved.',
} satisfies AreaMap;

const sharedAndSidebar = {
  'sidebar.localStorage': 'Data stored locally',
  'quick.continue': 'Continue studying',
  'quick.dueCards': 'Due cards',
  'quick.addContent': 'Add learning content',
  'quick.newDeckOrCards': 'New deck or cards',
  'quick.import': 'Import',
  'quick.importHint': 'Add CSV / TSV',
} satisfies AreaMap;

const navigation = {
  'navigation.overview': 'Overview',
  'navigation.learn': 'Study',
  'navigation.decks': 'Decks',
  'navigation.statistics': 'Statistics',
  'navigation.settings': 'Settings',
  'navigation.quickAccess': 'Quick access',
  'sidebar.preferences.language': 'Language',
  'sidebar.preferences.design': 'Design',
  'sidebar.theme.dark': 'Dark',
  'sidebar.theme.light': 'Light',
} satisfies AreaMap;

const rightPanel = {
  'right.nextDue': 'Due next',
} satisfies AreaMap;

const decks = {
  'decks.errors.loadDecks': 'The decks could not be loaded.',
} satisfies AreaMap;

const subjectAreas = {
  'decks.subjectAreas.errors.load': 'Subject areas could not be loaded.',
  'decks.subjectAreas.errors.create':
    'The subject area could not be created. The name may already be in use.',
  'decks.subjectAreas.errors.save': 'The subject area could not be saved.',
  'decks.subjectAreas.errors.delete': 'The subject area could not be deleted.',
  'decks.subjectAreas.errors.order': 'The subject-area order could not be saved.',
  'decks.subjectAreas.errors.deckOrder': 'The deck assignment or order could not be saved.',
} satisfies AreaMap;

const settings = {
  'settings.page.loading': 'Loading settings...',
  'settings.page.loadError': 'The settings could not be loaded.',
  'settings.page.saving': 'Saving...',
  'settings.page.autoSave': 'Changes are saved automatically.',
  'settings.learning.title': 'Learning',
  'settings.learning.subtitle': 'Set how much you want to study each day.',
  'settings.learning.dailyGoal': 'Daily goal',
  'settings.learning.dailyGoalDescription': 'The number of cards you want to review per day.',
  'settings.learning.cards': 'cards',
  'settings.algorithm.title': 'Review algorithm',
  'settings.algorithm.subtitle': 'Choose how FSRS schedules your reviews.',
  'settings.algorithm.retention': 'Target retention',
  'settings.algorithm.fsrsActive': 'FSRS active',
  'settings.algorithm.description':
    'How likely you should be to remember a card when it becomes due.',
  'settings.algorithm.fewerReviews': 'Fewer reviews',
  'settings.algorithm.higherConfidence': 'Higher confidence',
  'settings.algorithm.applied': 'The new rate applies from your next rating.',
  'settings.appearance.title': 'Appearance',
  'settings.appearance.subtitle': 'Language and theme of the interface.',
  'settings.appearance.language': 'Language',
  'settings.appearance.languageDescription': 'The language KORVAN Dedod shows all texts in.',
  'settings.appearance.theme': 'Theme',
  'settings.appearance.themeDescription': 'Choose between the light and the dark theme.',
  'settings.appearance.light': 'Light',
  'settings.appearance.dark': 'Dark',
  'settings.transfer.title': 'Import and export',
  'settings.transfer.subtitle': 'Bring cards into KORVAN Dedod or take them with you.',
  'settings.transfer.importTitle': 'Import cards',
  'settings.transfer.importDescription':
    'Read cards from a CSV or TSV file and check them in the preview first.',
  'settings.transfer.preview': 'Preview',
  'settings.transfer.importAction': 'Start import',
  'settings.transfer.exportTitle': 'Export cards',
  'settings.transfer.exportDescription':
    'Save your cards as a CSV file or back up your whole collection.',
  'settings.transfer.allDecks': 'All decks',
  'settings.transfer.exportAction': 'Open export',
  'settings.transfer.footer': 'Import and export run entirely on your device.',
  'settings.storage.title': 'Data',
  'settings.storage.subtitle': 'Where KORVAN Dedod keeps your database and images.',
  'settings.storage.active': 'Active',
  'settings.storage.loading': 'Loading storage location...',
  'settings.storage.current': 'Current storage location',
  'settings.storage.custom': 'Custom folder',
  'settings.storage.default': 'Default storage location',
  'settings.storage.restoring': 'Restoring...',
  'settings.storage.restoreDefault': 'Restore default',
  'settings.storage.copying': 'Copying...',
  'settings.storage.change': 'Change location',
  'settings.storage.database': 'Database',
  'settings.storage.cardImages': 'Card images',
  'settings.storage.deckCovers': 'Deck covers',
  'settings.storage.footer':
    'When the location changes, the database and media are copied and the new database is verified. The previous copy remains available as a safety backup.',
  'settings.storage.openExplorer': 'Show in file manager',
  'settings.storage.copyPath': 'Copy path',
  'settings.errors.load': 'The settings could not be loaded.',
  'settings.errors.save': 'The settings could not be saved.',
  'settings.errors.openExplorer': 'The storage location could not be shown in File Explorer.',
  'settings.errors.changeStorage': 'The storage location could not be changed.',
  'settings.errors.restoreStorage': 'The default storage location could not be restored.',
  'settings.storageDialog.integrity': 'The database failed its integrity check.',
  'settings.storageDialog.chooseTitle': 'Choose KORVAN Dedod storage location',
  'settings.storageDialog.changeTitle': 'Change storage location',
  'settings.storageDialog.changeConfirm':
    'KORVAN Dedod will copy your data to:\n\n{{path}}\n\nYour existing data will remain available as a safety backup.',
  'settings.storageDialog.restoreTitle': 'Restore default storage location',
  'settings.storageDialog.restoreConfirm':
    "The current data will be copied back to KORVAN Dedod's default storage location.\n\nThe data at the custom storage location will not be deleted.",
} satisfies AreaMap;

const markdownToolbar = {
  'markdown.undo': 'Undo',
  'markdown.redo': 'Redo',
  'markdown.bold': 'Bold',
  'markdown.italic': 'Italic',
  'markdown.strike': 'Strikethrough',
  'markdown.heading': 'Heading',
  'markdown.bulletList': 'Bulleted list',
  'markdown.orderedList': 'Numbered list',
  'markdown.quote': 'Quote',
  'markdown.code': 'Code block',
  'markdown.link': 'Link',
  'markdown.math': 'Formula',
  'markdown.mathInline': 'Inline formula',
  'markdown.mathInlineHint': 'Between $ … $, within a sentence',
  'markdown.mathBlock': 'Formula block',
  'markdown.mathBlockHint': 'Between $$ … $$, on lines of its own',
  'markdown.table': 'Insert table',
  'markdown.rows': 'Rows',
  'markdown.columns': 'Columns',
} satisfies AreaMap;

export const DICTIONARY_EN: Readonly<Record<TranslationKey, string>> = Object.freeze({
  ...imageValidation,
  ...onboarding,
  ...sharedAndSidebar,
  ...navigation,
  ...rightPanel,
  ...decks,
  ...subjectAreas,
  ...settings,
  ...markdownToolbar,
});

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
  ...markdownToolbar,
});

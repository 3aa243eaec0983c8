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
  'decks.errors.loadCards': 'The cards could not be loaded.',
  'decks.errors.deleteCards': 'Not all selected cards could be deleted.',
  'decks.errors.moveCards': 'The selected learning items could not be moved.',
  'decks.errors.saveCard': 'The card could not be saved.',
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

const cardEditor = {
  'cardEditor.new': 'New learning item',
  'cardEditor.editCard': 'Edit learning item',
  'cardEditor.subtitle': 'Write with markdown, formulas and images.',
  'cardEditor.edit': 'Edit',
  'cardEditor.preview': 'Preview',
  'cardEditor.imageDropPrimary': 'Drag images here or choose them',
  'cardEditor.imageDropHint': 'PNG, JPEG or WebP, at most 10 MB per image',
  'cardEditor.images': 'Images',
  'cardEditor.question': 'Question',
  'cardEditor.answer': 'Answer',
  'cardEditor.questionPlaceholder': 'What do you want to remember?',
  'cardEditor.answerPlaceholder': 'The answer to your question',
  'cardEditor.previewTitle': 'Preview',
  'cardEditor.previewSubtitle': 'This is how the card appears while studying.',
  'cardEditor.viewQuestionAgain': 'Show question again',
  'cardEditor.showAnswer': 'Show answer',
  'cardEditor.previewHelp': 'Check the card and save your changes.',
  'cardEditor.editHelp': 'Ctrl+Enter saves, Esc closes without saving.',
  'cardEditor.cancel': 'Cancel',
  'cardEditor.saving': 'Saving …',
  'cardEditor.saveChanges': 'Save changes',
  'cardEditor.createFlowHelp':
    'After saving you can write the next learning item right away. Ctrl+Enter saves.',
  'cardEditor.createAndContinue': 'Create and continue',
  'cardEditor.done': 'Done',
  'cardEditor.cloze.text': 'Cloze text',
  'cardEditor.cloze.placeholder': 'The {{c1::Seine}} flows through Paris.',
  'cardEditor.cloze.help':
    'Select text and create a cloze deletion. Each cloze number becomes a study card of its own.',
  'cardEditor.cloze.button': 'Cloze',
  'cardEditor.cloze.createDeletion': 'Turn the selected text into a new cloze deletion',
  'cardEditor.cloze.selectionPlaceholder': 'answer',
  'cardEditor.cloze.none': 'No cloze deletion yet.',
  'cardEditor.cloze.one': '1 study card will be created.',
  'cardEditor.cloze.many': '{{count}} study cards will be created.',
  'cardEditor.cloze.previewVariant': 'Cloze {{current}} of {{total}}',
  'cardEditor.reverse.title': 'Both directions',
  'cardEditor.reverse.help': 'The two sides make one study card in each direction.',
  'cardEditor.reverse.twoCards': '2 study cards',
  'cardEditor.reverse.sideA': 'Side A',
  'cardEditor.reverse.sideB': 'Side B',
  'cardEditor.reverse.sideAPlaceholder': 'For example a term',
  'cardEditor.reverse.sideBPlaceholder': 'For example its meaning',
  'cardEditor.reverse.previewHint': 'Both study cards with question and answer.',
  'cardEditor.reverse.aToB': 'A → B',
  'cardEditor.reverse.bToA': 'B → A',
  'cardEditor.multipleChoice.title': 'Multiple choice',
  'cardEditor.multipleChoice.help':
    'A question with 2 to 8 answers, of which you mark the correct ones.',
  'cardEditor.multipleChoice.question': 'Question',
  'cardEditor.multipleChoice.questionPlaceholder': 'What is your question?',
  'cardEditor.multipleChoice.answers': 'Answers',
  'cardEditor.multipleChoice.markCorrect': 'Press the letter to mark an answer as correct.',
  'cardEditor.multipleChoice.addAnswer': 'Add answer',
  'cardEditor.multipleChoice.answerPlaceholder': 'Answer {{number}}',
  'cardEditor.multipleChoice.deleteAnswer': 'Delete answer',
  'cardEditor.multipleChoice.correctAnswer': 'Correct answer',
  'cardEditor.multipleChoice.explanation': 'Explanation',
  'cardEditor.multipleChoice.explanationOptional': 'Explanation (optional)',
  'cardEditor.multipleChoice.explanationPlaceholder': 'Why is the solution correct?',
  'cardEditor.multipleChoice.selectionMode': 'Answer mode',
  'cardEditor.multipleChoice.singleMode': 'One correct answer',
  'cardEditor.multipleChoice.singleModeHint': 'Exactly one answer is correct.',
  'cardEditor.multipleChoice.multipleMode': 'Several correct answers',
  'cardEditor.multipleChoice.multipleModeHint': 'Several answers can be correct.',
  'cardEditor.multipleChoice.correctCount': '{{count}} marked as correct',
  'cardEditor.multipleChoice.validationHint':
    'Fill in the question and every answer, and mark at least one but not all answers as correct.',
  'cardEditor.multipleChoice.optionCount': '{{count}} answers',
  'cardEditor.multipleChoice.singleHint': 'One answer is correct.',
  'cardEditor.multipleChoice.multipleHint': 'Several answers can be correct.',
} satisfies AreaMap;

const cardTypes = {
  'cardTypes.title': 'Card type',
  'cardTypes.subtitle': 'Choose how you want to study this content.',
  'cardTypes.locked': 'Locked',
  'cardTypes.preparing': '(in preparation)',
  'cardTypes.basic.label': 'Question & answer',
  'cardTypes.basic.description': 'Classic card with a question and answer.',
  'cardTypes.typedRecall.label': 'Typed recall',
  'cardTypes.typedRecall.description': 'Type the answer and compare it afterwards.',
  'cardTypes.cloze.label': 'Cloze',
  'cardTypes.cloze.description': 'Hide one or more parts of the text for recall.',
  'cardTypes.imageOcclusion.label': 'Image occlusion',
  'cardTypes.imageOcclusion.description': 'Hide marked areas of an image while studying.',
  'cardTypes.reverse.label': 'Both directions',
  'cardTypes.reverse.description': 'Create cards for both directions from one knowledge entry.',
  'cardTypes.multipleChoice.label': 'Multiple choice',
  'cardTypes.multipleChoice.description': 'Choose one or more answers from predefined options.',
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
  ...cardEditor,
  ...cardTypes,
  ...markdownToolbar,
});

// The card editor's draft as plain data: one typed shape per note type, how a card fills it,
// when it can be saved, what a type switch does to it (typeSwitch.ts), and what goes with it to
// the card repository. The editors and the note commands take a draft as two texts; the record
// of draft kinds converts between the two for every type.
import type { CardMedia, CardOfTypeOptions, NoteCard } from '../cardRepository';
import { isValidClozeText, readClozeText, type ClozeContent } from '../cloze';
import {
  defaultOcclusionContent,
  isValidOcclusion,
  normalizeOcclusionContent,
  parseOcclusionContent,
  serializeOcclusionContent,
  type ImageOcclusionContent,
} from '../imageOcclusion';
import {
  defaultMultipleChoice,
  isValidMultipleChoice,
  normalizeMultipleChoice,
  parseMultipleChoice,
  serializeMultipleChoice,
  type MultipleChoiceContent,
} from '../multipleChoice';
import {
  assertNever,
  DEFAULT_CARD_TYPE,
  isNoteType,
  type BasicContent,
  type NoteType,
} from '../noteTypes';
import { readReverseContent, type ReverseContent } from '../reverse';

export type EditorMode = 'edit' | 'preview';

/** What a draft of each note type holds; a type missing here fails the build. */
interface DraftContents {
  basic: BasicContent;
  /** The prompt and the expected answer, as question and answer. */
  'typed-recall': BasicContent;
  cloze: ClozeContent;
  'image-occlusion': ImageOcclusionContent;
  reverse: ReverseContent;
  'multiple-choice': MultipleChoiceContent;
}

type DraftOf<T extends NoteType> = { type: T; content: DraftContents[T] };

/** The content of the card editor's draft, narrowed by its type. */
export type NoteDraft = { [T in NoteType]: DraftOf<T> }[NoteType];

/** What the editor form hands to its `onSave`: the draft with its picked and removed images. */
export type CardEditorDraft = NoteDraft & {
  frontFiles: File[];
  backFiles: File[];
  removedMedia: CardMedia[];
};

/**
 * A draft as the editors show it and the note commands take it: the question (side A) and the
 * answer (side B), or the whole content text of cloze, occlusion and multiple choice (the JSON
 * of the two latter) in both.
 */
export interface DraftTexts {
  front: string;
  back: string;
}

export const CARD_TYPE_NOT_EDITABLE = 'Card type is not editable yet.';

/**
 * How a type's content sits in the two draft texts: as two sides, or as one content text in
 * both (a cloze text, or the JSON of an occlusion or a multiple-choice content).
 */
export type DraftForm = 'sides' | 'cloze' | 'occlusion' | 'choices';

interface DraftKind<Content> {
  form: DraftForm;
  /** The editor shows picked images on both sides. */
  imageSides: boolean;
  /** A new note's content: the editor's first draft of the type, and the next after a create. */
  empty(): Content;
  /** The content a stored card of the type opens with. */
  fromCard(card: NoteCard): Content;
  /** The content the editor's texts hold; a content text is read from the front alone. */
  fromTexts(texts: DraftTexts): Content;
  toTexts(content: Content): DraftTexts;
}

const both = (text: string): DraftTexts => ({ front: text, back: text });

/** Basic and typed recall: the card's own front and back, each with its images. */
const SIDES_KIND: DraftKind<BasicContent> = {
  form: 'sides',
  imageSides: true,
  empty: () => ({ front: '', back: '' }),
  fromCard: (card) => ({ front: card.front, back: card.back }),
  fromTexts: ({ front, back }) => ({ front, back }),
  toTexts: ({ front, back }) => ({ front, back }),
};

const DRAFT_KINDS: { readonly [T in NoteType]: DraftKind<DraftContents[T]> } = Object.freeze({
  basic: SIDES_KIND,
  'typed-recall': SIDES_KIND,
  reverse: {
    form: 'sides',
    imageSides: false,
    empty: () => ({ sideA: '', sideB: '' }),
    fromCard: (card) => readReverseContent(card.noteContent, card.front, card.back),
    fromTexts: ({ front, back }) => ({ sideA: front, sideB: back }),
    toTexts: ({ sideA, sideB }) => ({ front: sideA, back: sideB }),
  },
  cloze: {
    form: 'cloze',
    imageSides: false,
    empty: () => ({ text: '' }),
    fromCard: (card) => ({ text: readClozeText(card.noteContent, card.back) }),
    fromTexts: ({ front }) => ({ text: front }),
    toTexts: ({ text }) => both(text),
  },
  'image-occlusion': {
    form: 'occlusion',
    imageSides: false,
    empty: defaultOcclusionContent,
    fromCard: (card) => normalizeOcclusionContent(card.noteContent),
    fromTexts: ({ front }) => parseOcclusionContent(front),
    toTexts: (content) => both(serializeOcclusionContent(content)),
  },
  'multiple-choice': {
    form: 'choices',
    imageSides: false,
    empty: defaultMultipleChoice,
    fromCard: (card) => normalizeMultipleChoice(card.noteContent, card.front),
    fromTexts: ({ front }) => parseMultipleChoice(front),
    toTexts: (content) => both(serializeMultipleChoice(content)),
  },
});

function draftKind<T extends NoteType>(type: T): DraftKind<DraftContents[T]> {
  return DRAFT_KINDS[type];
}

/** Pairs a type with its content; the kinds' record gives each type its own content. */
function draftOf<T extends NoteType>(type: T, content: DraftContents[T]): NoteDraft {
  return { type, content } as NoteDraft;
}

/** The form of a draft of `type`; a text that names no note type (refused when saved) has two sides. */
export function draftForm(type: string): DraftForm {
  return isNoteType(type) ? DRAFT_KINDS[type].form : 'sides';
}

/** Whether the editor of `type` shows picked images on both sides. */
export function hasImageSides(type: string): boolean {
  return isNoteType(type) && DRAFT_KINDS[type].imageSides;
}

/** A new note's draft of `type`. */
export function emptyDraft(type: NoteType): NoteDraft {
  return draftOf(type, draftKind(type).empty());
}

/** The draft a card opens with; a new basic note without a card. */
export function initialEditorDraft(card: NoteCard | null): NoteDraft {
  if (!card) return emptyDraft(DEFAULT_CARD_TYPE);
  return draftOf(card.type, draftKind(card.type).fromCard(card));
}

/** The draft's two texts, as its editor shows them and the note commands take them. */
export function draftTexts(draft: NoteDraft): DraftTexts {
  return draftKind(draft.type).toTexts(draft.content);
}

/** The draft of `type` that the editor's two texts hold. */
export function draftFromTexts(type: NoteType, texts: DraftTexts): NoteDraft {
  return draftOf(type, draftKind(type).fromTexts(texts));
}

/** Whether two drafts hold the same content (contents are kept normalised). */
export function sameDraftContent(a: NoteDraft, b: NoteDraft): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

export interface DraftSides {
  draft: NoteDraft;
  frontFiles: readonly File[];
  backFiles: readonly File[];
  existingFront: readonly CardMedia[];
  existingBack: readonly CardMedia[];
}

/** Whether each side may be saved; both must hold to save or preview. */
export function draftValidity(sides: DraftSides): { validFront: boolean; validBack: boolean } {
  const { draft } = sides;
  const all = (valid: boolean) => ({ validFront: valid, validBack: valid });
  switch (draft.type) {
    case 'cloze':
      return all(isValidClozeText(draft.content.text));
    case 'image-occlusion':
      return all(isValidOcclusion(draft.content, sides.frontFiles.length > 0));
    case 'multiple-choice':
      return all(isValidMultipleChoice(draft.content));
    case 'basic':
    case 'typed-recall':
    case 'reverse': {
      // A side needs text, a picked image or a kept stored image.
      const { front, back } = draftTexts(draft);
      const side = (text: string, files: readonly File[], stored: readonly CardMedia[]) =>
        text.trim() !== '' || files.length > 0 || stored.length > 0;
      return {
        validFront: side(front, sides.frontFiles, sides.existingFront),
        validBack: side(back, sides.backFiles, sides.existingBack),
      };
    }
    default:
      return assertNever(draft);
  }
}

/** What goes with a create or update; an image-occlusion note takes the last picked file. */
export function editorSaveOptions(draft: CardEditorDraft): CardOfTypeOptions {
  // The draft's type is typed, but a draft may have been put together outside the form.
  if (!isNoteType(draft.type)) throw new Error(CARD_TYPE_NOT_EDITABLE);
  if (draft.type === 'image-occlusion') {
    return { type: draft.type, imageFile: draft.frontFiles.at(-1) ?? null };
  }
  return { type: draft.type };
}

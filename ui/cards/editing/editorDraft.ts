// The card editor's draft as plain data: how a card fills it, when it can be saved, what a type
// switch does to it (typeSwitch.ts), and what goes with it to the card repository.
import type { CardMedia, CardOfTypeOptions, NoteCard } from '../cardRepository';
import { isValidClozeText, readClozeText } from '../cloze';
import {
  defaultOcclusionContent,
  isValidOcclusion,
  serializeOcclusionContent,
} from '../imageOcclusion';
import {
  isValidMultipleChoice,
  normalizeMultipleChoice,
  parseMultipleChoice,
  serializeMultipleChoice,
} from '../multipleChoice';
import { assertNever, DEFAULT_CARD_TYPE, isNoteType, type NoteType } from '../noteTypes';
import { readReverseContent } from '../reverse';

export type EditorMode = 'edit' | 'preview';

/** What the editor form hands to its `onSave`. */
export interface CardEditorDraft {
  /** A note type id; an unknown one is refused when saved. */
  type: string;
  /** The question (side A), or the whole content text of cloze, occlusion and multiple choice. */
  front: string;
  /** The answer (side B); the front text again for the three content-text types. */
  back: string;
  frontFiles: File[];
  backFiles: File[];
  removedMedia: CardMedia[];
}

export const CARD_TYPE_NOT_EDITABLE = 'Card type is not editable yet.';

/**
 * How a type's content sits in the two draft texts: as two sides, or as one content text in
 * both (a cloze text, or the JSON of an occlusion or a multiple-choice content).
 */
export type DraftForm = 'sides' | 'cloze' | 'occlusion' | 'choices';

interface DraftShape {
  form: DraftForm;
  /** The editor shows picked images on both sides. */
  imageSides: boolean;
}

const DRAFT_SHAPES = Object.freeze({
  basic: { form: 'sides', imageSides: true },
  'typed-recall': { form: 'sides', imageSides: true },
  reverse: { form: 'sides', imageSides: false },
  cloze: { form: 'cloze', imageSides: false },
  'image-occlusion': { form: 'occlusion', imageSides: false },
  'multiple-choice': { form: 'choices', imageSides: false },
} satisfies Record<NoteType, DraftShape>);

/** The shape of a draft of `type`; a text that names no note type (refused when saved) has two sides. */
function draftShape(type: string): DraftShape {
  return isNoteType(type) ? DRAFT_SHAPES[type] : { form: 'sides', imageSides: false };
}

export function draftForm(type: string): DraftForm {
  return draftShape(type).form;
}

/** Whether the editor of `type` shows picked images on both sides. */
export function hasImageSides(type: string): boolean {
  return draftShape(type).imageSides;
}

/** Types whose two draft texts are one content text. */
export function usesContentText(type: string): boolean {
  return draftForm(type) !== 'sides';
}

/** The two draft texts a card opens with; both empty without a card. */
export function initialEditorDraft(card: NoteCard | null): { front: string; back: string } {
  if (!card) return { front: '', back: '' };
  switch (card.type) {
    case 'reverse': {
      const { sideA, sideB } = readReverseContent(card.noteContent, card.front, card.back);
      return { front: sideA, back: sideB };
    }
    case 'cloze': {
      const text = readClozeText(card.noteContent, card.back);
      return { front: text, back: text };
    }
    case 'image-occlusion': {
      const json = serializeOcclusionContent(card.noteContent);
      return { front: json, back: json };
    }
    case 'multiple-choice': {
      const json = serializeMultipleChoice(normalizeMultipleChoice(card.noteContent, card.front));
      return { front: json, back: json };
    }
    case 'basic':
    case 'typed-recall':
      return { front: card.front, back: card.back };
    default:
      return assertNever(card.type);
  }
}

/** The texts of an empty draft of `type` (the next draft after a create). */
export function emptyDraftTexts(type: string): { front: string; back: string } {
  if (draftForm(type) !== 'occlusion') return { front: '', back: '' };
  const json = serializeOcclusionContent(defaultOcclusionContent());
  return { front: json, back: json };
}

export interface DraftSides {
  type: string;
  front: string;
  back: string;
  frontFiles: readonly File[];
  backFiles: readonly File[];
  existingFront: readonly CardMedia[];
  existingBack: readonly CardMedia[];
}

/** Whether each side may be saved; both must hold to save or preview. */
export function draftValidity(draft: DraftSides): { validFront: boolean; validBack: boolean } {
  const both = (valid: boolean) => ({ validFront: valid, validBack: valid });
  const form = draftForm(draft.type);
  switch (form) {
    case 'cloze':
      return both(isValidClozeText(draft.front));
    case 'occlusion':
      return both(isValidOcclusion(draft.front, draft.frontFiles.length > 0));
    case 'choices':
      return both(isValidMultipleChoice(parseMultipleChoice(draft.front)));
    case 'sides': {
      // A side needs text, a picked image or a kept stored image.
      const side = (text: string, files: readonly File[], stored: readonly CardMedia[]) =>
        text.trim() !== '' || files.length > 0 || stored.length > 0;
      return {
        validFront: side(draft.front, draft.frontFiles, draft.existingFront),
        validBack: side(draft.back, draft.backFiles, draft.existingBack),
      };
    }
    default:
      return assertNever(form);
  }
}

/** The type of a card in the editor; "basic" while creating. */
export function draftTypeOf(card: NoteCard | null): NoteType {
  return card?.type ?? DEFAULT_CARD_TYPE;
}

/** What goes with a create or update; an image-occlusion note takes the last picked file. */
export function editorSaveOptions(draft: CardEditorDraft): CardOfTypeOptions {
  if (!isNoteType(draft.type)) throw new Error(CARD_TYPE_NOT_EDITABLE);
  if (draft.type === 'image-occlusion') {
    return { type: draft.type, imageFile: draft.frontFiles.at(-1) ?? null };
  }
  return { type: draft.type };
}

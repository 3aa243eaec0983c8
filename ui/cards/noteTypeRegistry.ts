// What each note type brings to the screens: its editor in the card dialog and its view in a
// study session. The record must name every type of CARD_TYPES (the compiler checks it), so a new
// type cannot be missed here. The other per-type records the compiler holds to the same list:
// the picker's texts (dialog/cardTypes.ts), the draft's shape (editing/editorDraft.ts), the CSV
// rows (CSV_NOTE_TYPES in noteTypes.ts) and the deck list's previews
// (decks/items/previews/LearningItemPreview.tsx).
import type { ComponentType } from 'react';
import { BasicCardEditor } from './editors/BasicCardEditor';
import { ClozeEditor } from './editors/ClozeEditor';
import type { CardEditorProps } from './editors/editorProps';
import { MultipleChoiceEditor } from './editors/MultipleChoiceEditor';
import { ReverseEditor } from './editors/ReverseEditor';
import type { NoteType } from './noteTypes';
import { ImageOcclusionEditor } from './occlusion/ImageOcclusionEditor';
import { BasicCardView } from './renderers/BasicCardView';
import type { CardViewProps } from './renderers/cardViewProps';
import { ClozeCardView } from './renderers/ClozeCardView';
import { MultipleChoiceCardView } from './renderers/MultipleChoiceCardView';
import { OcclusionCardView } from './renderers/OcclusionCardView';
import { TypedRecallCardView } from './renderers/TypedRecallCardView';

export interface NoteTypeEntry {
  editor: ComponentType<CardEditorProps>;
  renderer: ComponentType<CardViewProps>;
  /** Whether the view's answer is the card's back drawn as markdown, which can be parsed ahead. */
  answerOnBack: boolean;
}

export const NOTE_TYPE_REGISTRY = Object.freeze({
  basic: { editor: BasicCardEditor, renderer: BasicCardView, answerOnBack: true },
  'typed-recall': { editor: BasicCardEditor, renderer: TypedRecallCardView, answerOnBack: true },
  cloze: { editor: ClozeEditor, renderer: ClozeCardView, answerOnBack: false },
  'image-occlusion': {
    editor: ImageOcclusionEditor,
    renderer: OcclusionCardView,
    answerOnBack: false,
  },
  // A reverse card's front and back already are its direction's sides.
  reverse: { editor: ReverseEditor, renderer: BasicCardView, answerOnBack: true },
  'multiple-choice': {
    editor: MultipleChoiceEditor,
    renderer: MultipleChoiceCardView,
    answerOnBack: false,
  },
} satisfies Record<NoteType, NoteTypeEntry>);

/** The registered entry of `type`; null for a text that names no note type. */
export function noteTypeEntry(type: string): NoteTypeEntry | null {
  return Object.hasOwn(NOTE_TYPE_REGISTRY, type)
    ? (NOTE_TYPE_REGISTRY as Readonly<Record<string, NoteTypeEntry>>)[type]
    : null;
}

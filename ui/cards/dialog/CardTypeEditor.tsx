// From a note type to its editor. A type joins the dialog by its entry here: the picker offers
// exactly the types that have one.
import type { ComponentType } from 'react';
import type { NoteType } from '../noteTypes';
import { BasicCardEditor } from '../editors/BasicCardEditor';
import { ClozeEditor } from '../editors/ClozeEditor';
import type { CardEditorProps } from '../editors/editorProps';
import { MultipleChoiceEditor } from '../editors/MultipleChoiceEditor';
import { ReverseEditor } from '../editors/ReverseEditor';

export const TYPE_EDITORS: Readonly<Partial<Record<NoteType, ComponentType<CardEditorProps>>>> =
  Object.freeze({
    basic: BasicCardEditor,
    'typed-recall': BasicCardEditor,
    cloze: ClozeEditor,
    reverse: ReverseEditor,
    'multiple-choice': MultipleChoiceEditor,
  });

export function hasTypeEditor(type: string): boolean {
  return Object.hasOwn(TYPE_EDITORS, type);
}

export interface CardTypeEditorProps extends CardEditorProps {
  type: string;
}

/** The editor of `type`; the basic editor for any type without one of its own. */
export function CardTypeEditor({ type, ...props }: CardTypeEditorProps) {
  const Editor = hasTypeEditor(type) ? TYPE_EDITORS[type as NoteType]! : BasicCardEditor;
  return <Editor {...props} />;
}

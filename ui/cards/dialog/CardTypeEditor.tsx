// From a note type to its editor (noteTypeRegistry.ts). The picker offers exactly the types that
// have one.
import type { CardEditorProps } from '../editors/editorProps';
import { NOTE_TYPE_REGISTRY, noteTypeEntry } from '../noteTypeRegistry';

export function hasTypeEditor(type: string): boolean {
  return noteTypeEntry(type) !== null;
}

export interface CardTypeEditorProps extends CardEditorProps {
  type: string;
}

/** The editor of `type`; the basic type's editor for a text that names no note type. */
export function CardTypeEditor({ type, ...props }: CardTypeEditorProps) {
  const Editor = (noteTypeEntry(type) ?? NOTE_TYPE_REGISTRY.basic).editor;
  return <Editor {...props} />;
}

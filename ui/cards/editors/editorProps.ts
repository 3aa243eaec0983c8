import type { CardMedia } from '../cardRepository';
import type { EditorMode } from '../editing/editorDraft';

/** What the card editor dialog hands to the editor of a note type. */
export interface CardEditorProps {
  mode: EditorMode;
  /** The question, or the whole content text of cloze, occlusion and multiple choice. */
  front: string;
  /** The answer (side B of a reverse note). */
  back: string;
  existingFront: readonly CardMedia[];
  existingBack: readonly CardMedia[];
  pendingFront: readonly File[];
  pendingBack: readonly File[];
  onFrontChange: (text: string) => void;
  onBackChange: (text: string) => void;
  onFrontFilesAdded: (files: File[]) => void;
  onBackFilesAdded: (files: File[]) => void;
  onExistingRemoved: (media: CardMedia) => void;
  onFrontPendingRemoved: (position: number) => void;
  onBackPendingRemoved: (position: number) => void;
}

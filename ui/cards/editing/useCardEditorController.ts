// Whether the card editor is open and for which card, and a saved draft turned into card
// repository calls, images included.
import { useCallback, useState } from 'react';
import type { NoteCard } from '../cardRepository';
import { validateImageContent } from '@/data/imageFiles';
import { removeDraftMedia, stageCardImages, validateDraftImages } from './draftImages';
import { draftTexts, editorSaveOptions, type CardEditorDraft } from './editorDraft';
import type { DeckCardsState } from './useDeckCards';

/** The deck's card list writes the cards; the controller only says which and when. */
export interface CardEditorControllerInput extends Pick<
  DeckCardsState,
  'createCard' | 'updateCard' | 'refresh'
> {
  onCardCreated?: (cardId: string) => void;
}

export interface CardEditorController {
  editorOpen: boolean;
  /** The card being edited; null while creating or closed. */
  editingCard: NoteCard | null;
  openCreate: () => void;
  openEdit: (card: NoteCard) => void;
  closeEditor: () => void;
  /** Rejects when the draft could not be stored; the form shows why. */
  saveEditor: (draft: CardEditorDraft) => Promise<void>;
}

export function useCardEditorController({
  createCard,
  updateCard,
  refresh,
  onCardCreated,
}: CardEditorControllerInput): CardEditorController {
  const [editorOpen, setEditorOpen] = useState(false);
  const [editingCard, setEditingCard] = useState<NoteCard | null>(null);

  const openCreate = useCallback(() => {
    setEditingCard(null);
    setEditorOpen(true);
  }, []);

  const openEdit = useCallback((card: NoteCard) => {
    setEditingCard(card);
    setEditorOpen(true);
  }, []);

  const closeEditor = useCallback(() => {
    setEditorOpen(false);
    setEditingCard(null);
  }, []);

  const saveEditor = useCallback(
    async (draft: CardEditorDraft) => {
      const options = editorSaveOptions(draft);
      const { front, back } = draftTexts(draft);
      const withCardMedia = draft.type !== 'image-occlusion';
      // Every image is checked before anything is written, so a refused one leaves nothing.
      if (withCardMedia) await validateDraftImages(draft);
      else if (options.imageFile) await validateImageContent(options.imageFile);

      // The note and its new images commit as one: a failure leaves neither, and the draft
      // (kept by the form) saves again from the start.
      const staged = withCardMedia ? await stageCardImages(draft) : null;
      const saveOptions = staged ? { ...options, cardMedia: staged.media } : options;
      let createdId: string | null = null;
      try {
        if (editingCard) {
          await updateCard(editingCard.id, front, back, saveOptions);
        } else {
          createdId = (await createCard(front, back, saveOptions)).id;
        }
      } catch (error) {
        await staged?.cleanUp();
        throw error;
      }
      if (editingCard && withCardMedia) await removeDraftMedia(draft);
      if (createdId !== null) onCardCreated?.(createdId);
      await refresh();
    },
    [createCard, editingCard, onCardCreated, refresh, updateCard],
  );

  return { editorOpen, editingCard, openCreate, openEdit, closeEditor, saveEditor };
}

// Whether the card editor is open and for which card, and a saved draft turned into card
// repository calls, images included.
import { useCallback, useRef, useState } from 'react';
import type { CardOfTypeOptions, NoteCard } from '../cardRepository';
import { validateImageContent } from '@/data/imageFiles';
import { applyMediaChanges, SavedMediaLedger, validateDraftImages } from './applyMediaChanges';
import { editorSaveOptions, type CardEditorDraft } from './editorDraft';

export interface CardEditorControllerInput {
  createCard: (front: string, back: string, options: CardOfTypeOptions) => Promise<NoteCard>;
  updateCard: (
    cardId: string,
    front: string,
    back: string,
    options: CardOfTypeOptions,
  ) => Promise<void>;
  refresh: () => Promise<void>;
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

/** A note this editor created whose save did not finish; a retry updates it instead. */
interface UnfinishedCreate {
  cardId: string;
  type: string;
}

export function useCardEditorController({
  createCard,
  updateCard,
  refresh,
  onCardCreated,
}: CardEditorControllerInput): CardEditorController {
  const [editorOpen, setEditorOpen] = useState(false);
  const [editingCard, setEditingCard] = useState<NoteCard | null>(null);
  const ledger = useRef(new SavedMediaLedger());
  const unfinished = useRef<UnfinishedCreate | null>(null);

  const openCreate = useCallback(() => {
    unfinished.current = null;
    setEditingCard(null);
    setEditorOpen(true);
  }, []);

  const openEdit = useCallback((card: NoteCard) => {
    unfinished.current = null;
    setEditingCard(card);
    setEditorOpen(true);
  }, []);

  const closeEditor = useCallback(() => {
    unfinished.current = null;
    setEditorOpen(false);
    setEditingCard(null);
  }, []);

  const saveEditor = useCallback(
    async (draft: CardEditorDraft) => {
      const options = editorSaveOptions(draft);
      const withCardMedia = draft.type !== 'image-occlusion';
      // Every image is checked before the note is written, so a refused one leaves nothing behind.
      if (withCardMedia) await validateDraftImages(draft);
      else if (options.imageFile) await validateImageContent(options.imageFile);

      let written = false;
      try {
        if (editingCard) {
          await updateCard(editingCard.id, draft.front, draft.back, options);
          written = true;
          if (withCardMedia) await applyMediaChanges(editingCard.id, draft, ledger.current);
        } else {
          const earlier = unfinished.current?.type === draft.type ? unfinished.current : null;
          let cardId: string;
          if (earlier) {
            await updateCard(earlier.cardId, draft.front, draft.back, options);
            cardId = earlier.cardId;
          } else {
            cardId = (await createCard(draft.front, draft.back, options)).id;
            unfinished.current = { cardId, type: draft.type };
          }
          written = true;
          if (withCardMedia) await applyMediaChanges(cardId, draft, ledger.current);
          unfinished.current = null;
          onCardCreated?.(cardId);
        }
      } catch (error) {
        // Show what did get stored before passing the failure on.
        if (written) void refresh();
        throw error;
      }
      await refresh();
    },
    [createCard, editingCard, onCardCreated, refresh, updateCard],
  );

  return { editorOpen, editingCard, openCreate, openEdit, closeEditor, saveEditor };
}

// The card editor's draft: type, the two texts, the images, the mode; when it can be saved,
// saving it, and the next draft after a create.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import type { CardMedia, NoteCard } from '../cardRepository';
import { DEFAULT_CARD_TYPE } from '../noteTypes';
import {
  draftValidity,
  emptyDraftTexts,
  initialEditorDraft,
  textsForType,
  usesContentText,
  type CardEditorDraft,
  type EditorMode,
} from './editorDraft';
import { useCardMediaDraft } from './useCardMediaDraft';

export interface CardEditorFormInput {
  open: boolean;
  card: NoteCard | null;
  onSave: (draft: CardEditorDraft) => Promise<void>;
  onClose: () => void;
}

export interface CardEditorForm {
  mode: EditorMode;
  setMode: (mode: EditorMode) => void;
  /** Rises by one with each next draft after a create; the dialog remounts the editor on it. */
  draftRevision: number;
  type: string;
  setType: (type: string) => void;
  front: string;
  setFront: (text: string) => void;
  back: string;
  setBack: (text: string) => void;
  frontFiles: File[];
  backFiles: File[];
  existingFront: CardMedia[];
  existingBack: CardMedia[];
  validFront: boolean;
  validBack: boolean;
  saving: boolean;
  error: string | null;
  markRemoved: (media: CardMedia) => void;
  addFrontFiles: (files: readonly File[]) => void;
  addBackFiles: (files: readonly File[]) => void;
  removeFrontFile: (position: number) => void;
  removeBackFile: (position: number) => void;
  save: () => Promise<void>;
}

export function useCardEditorForm({
  open,
  card,
  onSave,
  onClose,
}: CardEditorFormInput): CardEditorForm {
  const { t } = useI18n();
  const [mode, setMode] = useState<EditorMode>('edit');
  const [type, setTypeState] = useState<string>(DEFAULT_CARD_TYPE);
  const [front, setFront] = useState('');
  const [back, setBack] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [draftRevision, setDraftRevision] = useState(0);
  const media = useCardMediaDraft(card);
  const { clear: clearMedia } = media;
  // A second save must not start while one runs, even before `saving` reaches the screen.
  const savingRef = useRef(false);

  const cardId = card?.id ?? null;
  const cardRef = useRef(card);
  useEffect(() => {
    cardRef.current = card;
  });

  // A new draft whenever the editor opens or turns to another card.
  useEffect(() => {
    if (!open) return;
    const opened = cardRef.current;
    const texts = initialEditorDraft(opened);
    setFront(texts.front);
    setBack(texts.back);
    setMode('edit');
    setTypeState(opened?.type ?? DEFAULT_CARD_TYPE);
    clearMedia();
    setError(null);
  }, [open, cardId, clearMedia]);

  const { validFront, validBack } = draftValidity({
    type,
    front,
    back,
    frontFiles: media.frontFiles,
    backFiles: media.backFiles,
    existingFront: media.existingFront,
    existingBack: media.existingBack,
  });

  const setType = useCallback(
    (next: string) => {
      if (next === type) return;
      const texts = textsForType(next, front, back);
      setTypeState(next);
      setFront(texts.front);
      setBack(texts.back);
      clearMedia();
    },
    [back, clearMedia, front, type],
  );

  const save = useCallback(async () => {
    if (!validFront || !validBack || savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    setError(null);
    const draft: CardEditorDraft = {
      type,
      front,
      back: usesContentText(type) ? front : back,
      frontFiles: media.frontFiles,
      backFiles: media.backFiles,
      removedMedia: media.removedMedia,
    };
    try {
      await onSave(draft);
      if (card) {
        onClose();
      } else {
        const texts = emptyDraftTexts(type);
        setMode('edit');
        clearMedia();
        setError(null);
        setFront(texts.front);
        setBack(texts.back);
        setDraftRevision((revision) => revision + 1);
      }
    } catch (caught) {
      console.error(caught);
      // The UI's own errors say what is wrong; a backend text or a database error does not.
      setError(caught instanceof Error ? caught.message : t('decks.errors.saveCard'));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  }, [
    back,
    card,
    clearMedia,
    front,
    media.backFiles,
    media.frontFiles,
    media.removedMedia,
    onClose,
    onSave,
    t,
    type,
    validBack,
    validFront,
  ]);

  return {
    mode,
    setMode,
    draftRevision,
    type,
    setType,
    front,
    setFront,
    back,
    setBack,
    frontFiles: media.frontFiles,
    backFiles: media.backFiles,
    existingFront: media.existingFront,
    existingBack: media.existingBack,
    validFront,
    validBack,
    saving,
    error,
    markRemoved: media.markRemoved,
    addFrontFiles: media.addFrontFiles,
    addBackFiles: media.addBackFiles,
    removeFrontFile: media.removeFrontFile,
    removeBackFile: media.removeBackFile,
    save,
  };
}

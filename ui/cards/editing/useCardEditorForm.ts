// The card editor's draft: type, the two texts, the images, the mode; when it can be saved,
// saving it, and the next draft after a create. Every opening of the editor is a draft of its
// own: a save that ends after the editor was closed or reopened changes nothing on screen.
import { useCallback, useEffect, useRef, useState } from 'react';
import { writeFailureText } from '@/data/writeFailure';
import { useI18n } from '@/i18n/I18nProvider';
import type { CardMedia, NoteCard } from '../cardRepository';
import { DEFAULT_CARD_TYPE } from '../noteTypes';
import {
  draftValidity,
  emptyDraftTexts,
  initialEditorDraft,
  usesContentText,
  type CardEditorDraft,
  type EditorMode,
} from './editorDraft';
import { draftContentKey, hasDraftText, switchDraft, type SwitchableDraft } from './typeSwitch';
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
  /** Whether closing now would lose something the user wrote or picked. */
  dirty: boolean;
  /** Set after a type switch that left content out, until the next switch, save or opening. */
  canUndoTypeSwitch: boolean;
  undoTypeSwitch: () => void;
}

interface DraftTexts {
  type: string;
  front: string;
  back: string;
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
  // The draft as this opening (or the last create) began it: what "unchanged" means.
  const [baseline, setBaseline] = useState<DraftTexts>({
    type: DEFAULT_CARD_TYPE,
    front: '',
    back: '',
  });
  // The draft before a type switch that left content out.
  const [beforeSwitch, setBeforeSwitch] = useState<SwitchableDraft | null>(null);
  const media = useCardMediaDraft(card);
  const { clear: clearMedia, replaceFiles } = media;
  // A second save must not start while one runs, even before `saving` reaches the screen.
  const savingRef = useRef(false);
  // Counts the openings: a save's result is shown only while the opening that started it lasts.
  const openingRef = useRef(0);

  const cardId = card?.id ?? null;
  const cardRef = useRef(card);
  useEffect(() => {
    cardRef.current = card;
  });

  // A new draft whenever the editor opens or turns to another card; closing ends the opening.
  useEffect(() => {
    openingRef.current += 1;
    if (!open) return;
    const opened = cardRef.current;
    const texts = initialEditorDraft(opened);
    const openedType = opened?.type ?? DEFAULT_CARD_TYPE;
    setFront(texts.front);
    setBack(texts.back);
    setMode('edit');
    setTypeState(openedType);
    setBaseline({ type: openedType, ...texts });
    setBeforeSwitch(null);
    clearMedia();
    setError(null);
    savingRef.current = false;
    setSaving(false);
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

  const showDraft = useCallback(
    (draft: SwitchableDraft) => {
      setTypeState(draft.type);
      setFront(draft.front);
      setBack(draft.back);
      replaceFiles(draft.frontFiles, draft.backFiles);
    },
    [replaceFiles],
  );

  const setType = useCallback(
    (next: string) => {
      if (next === type) return;
      const current = {
        type,
        front,
        back,
        frontFiles: media.frontFiles,
        backFiles: media.backFiles,
      };
      const switched = switchDraft(current, next);
      showDraft(switched.draft);
      setBeforeSwitch(switched.lossy ? current : null);
    },
    [back, front, media.backFiles, media.frontFiles, showDraft, type],
  );

  const undoTypeSwitch = useCallback(() => {
    if (!beforeSwitch) return;
    showDraft(beforeSwitch);
    setBeforeSwitch(null);
  }, [beforeSwitch, showDraft]);

  const pickedOrRemoved =
    media.frontFiles.length + media.backFiles.length + media.removedMedia.length > 0;
  const dirty =
    pickedOrRemoved ||
    (type === baseline.type
      ? draftContentKey(type, front, back) !==
        draftContentKey(baseline.type, baseline.front, baseline.back)
      : hasDraftText(type, front, back));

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
    const opening = openingRef.current;
    // Closed or reopened meanwhile: the note is saved (and the caller's list reloads), but the
    // screen now belongs to another draft.
    const stillOpen = () => openingRef.current === opening;
    try {
      await onSave(draft);
      if (!stillOpen()) return;
      setBeforeSwitch(null);
      if (card) {
        onClose();
      } else {
        const texts = emptyDraftTexts(type);
        setMode('edit');
        clearMedia();
        setError(null);
        setFront(texts.front);
        setBack(texts.back);
        setBaseline({ type, ...texts });
        setDraftRevision((revision) => revision + 1);
      }
    } catch (caught) {
      console.error(caught);
      // The UI's own errors say what is wrong; a backend text or a database error does not,
      // but for a reason the user can act on (a full disk, a collection being replaced).
      if (stillOpen()) {
        setError(
          writeFailureText(caught, t) ??
            (caught instanceof Error ? caught.message : t('decks.errors.saveCard')),
        );
      }
    } finally {
      if (stillOpen()) {
        savingRef.current = false;
        setSaving(false);
      }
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
    dirty,
    canUndoTypeSwitch: beforeSwitch !== null,
    undoTypeSwitch,
  };
}

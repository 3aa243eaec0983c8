// The card editor's draft: its typed content, the images, the mode; when it can be saved,
// saving it, and the next draft after a create. The editors get and give the draft's two texts.
// Every opening of the editor is a draft of its own: a save that ends after the editor was
// closed or reopened changes nothing on screen.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { writeFailureText } from '@/data/writeFailure';
import { useI18n } from '@/i18n/I18nProvider';
import type { CardMedia, NoteCard } from '../cardRepository';
import { DEFAULT_CARD_TYPE, isNoteType, type NoteType } from '../noteTypes';
import {
  draftFromTexts,
  draftTexts,
  draftValidity,
  emptyDraft,
  initialEditorDraft,
  sameDraftContent,
  type CardEditorDraft,
  type DraftTexts,
  type EditorMode,
  type NoteDraft,
} from './editorDraft';
import { hasDraftText, switchDraft } from './typeSwitch';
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
  type: NoteType;
  /** A text that names no note type changes nothing (the picker offers only note types). */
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

/** The draft before a type switch that left content out, with its picked images. */
interface SwitchedFrom {
  draft: NoteDraft;
  frontFiles: readonly File[];
  backFiles: readonly File[];
}

export function useCardEditorForm({
  open,
  card,
  onSave,
  onClose,
}: CardEditorFormInput): CardEditorForm {
  const { t } = useI18n();
  const [mode, setMode] = useState<EditorMode>('edit');
  const [draft, setDraft] = useState<NoteDraft>(() => emptyDraft(DEFAULT_CARD_TYPE));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [draftRevision, setDraftRevision] = useState(0);
  // The draft as this opening (or the last create) began it: what "unchanged" means.
  const [baseline, setBaseline] = useState<NoteDraft>(draft);
  const [beforeSwitch, setBeforeSwitch] = useState<SwitchedFrom | null>(null);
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
    const opened = initialEditorDraft(cardRef.current);
    setDraft(opened);
    setMode('edit');
    setBaseline(opened);
    setBeforeSwitch(null);
    clearMedia();
    setError(null);
    savingRef.current = false;
    setSaving(false);
  }, [open, cardId, clearMedia]);

  const { type } = draft;
  const { front, back } = useMemo(() => draftTexts(draft), [draft]);
  // An editor writes its texts one at a time; each write keeps the other text as it is.
  const setText = useCallback((side: keyof DraftTexts, text: string) => {
    setDraft((current) => draftFromTexts(current.type, { ...draftTexts(current), [side]: text }));
  }, []);
  const setFront = useCallback((text: string) => setText('front', text), [setText]);
  const setBack = useCallback((text: string) => setText('back', text), [setText]);

  const { validFront, validBack } = draftValidity({
    draft,
    frontFiles: media.frontFiles,
    backFiles: media.backFiles,
    existingFront: media.existingFront,
    existingBack: media.existingBack,
  });

  const showDraft = useCallback(
    (shown: SwitchedFrom) => {
      setDraft(shown.draft);
      replaceFiles(shown.frontFiles, shown.backFiles);
    },
    [replaceFiles],
  );

  const setType = useCallback(
    (next: string) => {
      if (next === type || !isNoteType(next)) return;
      const frontFiles = media.frontFiles;
      const backFiles = media.backFiles;
      // The switch moves the texts the user sees between the types.
      const switched = switchDraft({ type, front, back, frontFiles, backFiles }, next);
      showDraft({
        draft: draftFromTexts(next, switched.draft),
        frontFiles: switched.draft.frontFiles,
        backFiles: switched.draft.backFiles,
      });
      setBeforeSwitch(switched.lossy ? { draft, frontFiles, backFiles } : null);
    },
    [back, draft, front, media.backFiles, media.frontFiles, showDraft, type],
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
    (type === baseline.type ? !sameDraftContent(draft, baseline) : hasDraftText(type, front, back));

  const save = useCallback(async () => {
    if (!validFront || !validBack || savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    setError(null);
    const saved: CardEditorDraft = {
      ...draft,
      frontFiles: media.frontFiles,
      backFiles: media.backFiles,
      removedMedia: media.removedMedia,
    };
    const opening = openingRef.current;
    // Closed or reopened meanwhile: the note is saved (and the caller's list reloads), but the
    // screen now belongs to another draft.
    const stillOpen = () => openingRef.current === opening;
    try {
      await onSave(saved);
      if (!stillOpen()) return;
      setBeforeSwitch(null);
      if (card) {
        onClose();
      } else {
        const next = emptyDraft(type);
        setMode('edit');
        clearMedia();
        setError(null);
        setDraft(next);
        setBaseline(next);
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
    card,
    clearMedia,
    draft,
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

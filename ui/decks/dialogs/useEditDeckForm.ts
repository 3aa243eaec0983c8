// Form state of the edit-deck dialog: reset from the deck on each opening, with a picked cover
// shown through an object URL that is released when the pick changes or the page unmounts.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { validateImageContent, validateImageFile } from '@/data/imageFiles';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck, SubjectArea, UpdateDeckInput } from '../model';
import { chosenAreaId } from './SubjectAreaSelect';
import { useSaveAction } from './useSaveAction';

export interface EditDeckFormInput {
  open: boolean;
  deck: Deck | null;
  subjectAreas: readonly SubjectArea[];
  onClose: () => void;
  onUpdate: (input: UpdateDeckInput, coverFile: File | null, removeCover: boolean) => Promise<void>;
}

interface FormValues {
  name: string;
  description: string;
  subjectAreaId: string;
  coverFile: File | null;
  removeCover: boolean;
  error: string | null;
}

function valuesOf(deck: Deck | null): FormValues {
  return {
    name: deck?.name ?? '',
    description: deck?.description ?? '',
    subjectAreaId: deck?.subjectAreaId ?? '',
    coverFile: null,
    removeCover: false,
    error: null,
  };
}

export function useEditDeckForm({
  open,
  deck,
  subjectAreas,
  onClose,
  onUpdate,
}: EditDeckFormInput) {
  const { t } = useI18n();
  const [values, setValues] = useState<FormValues>(() => valuesOf(deck));
  const resetKey = open && deck ? deck.id : null;
  const [seen, setSeen] = useState({ resetKey, subjectAreas });
  if (seen.resetKey !== resetKey || seen.subjectAreas !== subjectAreas) {
    setSeen({ resetKey, subjectAreas });
    if (seen.resetKey !== resetKey) {
      setValues(valuesOf(deck));
    } else if (values.subjectAreaId !== '' && !chosenAreaId(values.subjectAreaId, subjectAreas)) {
      setValues({ ...values, subjectAreaId: '' });
    }
  }

  const coverFile = values.coverFile;
  const coverPreview = useMemo(
    () => (coverFile ? URL.createObjectURL(coverFile) : null),
    [coverFile],
  );
  useEffect(
    () => () => {
      if (coverPreview) URL.revokeObjectURL(coverPreview);
    },
    [coverPreview],
  );

  const set = useCallback(
    <K extends keyof FormValues>(key: K) =>
      (value: FormValues[K]) =>
        setValues((current) => ({ ...current, [key]: value })),
    [],
  );

  const selectCover = useCallback(
    (file: File) => {
      const refuse = (error: unknown) => {
        const message =
          error instanceof Error ? error.message : t('decks.subjectAreas.errors.cover');
        setValues((current) => ({ ...current, error: message }));
      };
      // Type and size answer at once; the bytes are read before the cover is taken, so a file
      // that is no image never shows.
      try {
        validateImageFile(file);
      } catch (error) {
        refuse(error);
        return;
      }
      validateImageContent(file).then(
        () =>
          setValues((current) => ({
            ...current,
            coverFile: file,
            removeCover: false,
            error: null,
          })),
        refuse,
      );
    },
    [t],
  );

  const removeCurrentCover = useCallback(
    () => setValues((current) => ({ ...current, coverFile: null, removeCover: true })),
    [],
  );

  const valid = values.name.trim() !== '';

  const {
    saving,
    run: save,
    submit,
  } = useSaveAction(
    valid,
    async () => {
      setValues((current) => ({ ...current, error: null }));
      await onUpdate(
        {
          name: values.name,
          description: values.description,
          subjectAreaId: chosenAreaId(values.subjectAreaId, subjectAreas),
        },
        values.coverFile,
        values.removeCover,
      );
      onClose();
    },
    (error) => {
      const message = error instanceof Error ? error.message : t('decks.errors.saveDeck');
      setValues((current) => ({ ...current, error: message }));
    },
  );

  return {
    name: values.name,
    setName: set('name'),
    description: values.description,
    setDescription: set('description'),
    subjectAreaId: values.subjectAreaId,
    setSubjectAreaId: set('subjectAreaId'),
    coverFile,
    coverPreview,
    removeCover: values.removeCover,
    valid,
    saving,
    error: values.error,
    selectCover,
    removeCurrentCover,
    save,
    submit,
  };
}

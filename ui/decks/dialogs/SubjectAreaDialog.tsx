// Creates a subject area or renames one.
import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import type { SubjectArea } from '../model';
import { FormActions, NameField } from './formFields';
import { Modal, ModalHeader } from '@/components/ui/modal';
import { errorBoxClass } from './fieldStyles';
import { useSaveAction } from './useSaveAction';

export interface SubjectAreaDialogProps {
  open: boolean;
  /** Null: create a new area. */
  area: SubjectArea | null;
  onClose: () => void;
  onSave: (name: string) => Promise<unknown>;
}

const TITLE_ID = 'subject-area-title';

export function SubjectAreaDialog({ open, area, onClose, onSave }: SubjectAreaDialogProps) {
  const { t } = useI18n();
  const [name, setName] = useState('');
  const [error, setError] = useState<string | null>(null);
  const resetKey = open ? (area?.id ?? '') : null;
  const [seenKey, setSeenKey] = useState<string | null>(null);
  if (seenKey !== resetKey) {
    setSeenKey(resetKey);
    setName(area?.name ?? '');
    setError(null);
  }
  const valid = name.trim() !== '';

  const { saving, submit } = useSaveAction(
    valid,
    async () => {
      setError(null);
      await onSave(name);
      onClose();
    },
    () => setError(t(area ? 'decks.subjectAreas.errors.save' : 'decks.subjectAreas.errors.create')),
  );

  if (!open) return null;
  return (
    <Modal labelledBy={TITLE_ID} onClose={onClose} closeDisabled={saving}>
      <ModalHeader
        titleId={TITLE_ID}
        title={t(area ? 'decks.subjectAreas.editTitle' : 'decks.subjectAreas.createTitle')}
        description={t('decks.subjectAreas.dialogHint')}
        closeLabel={t('decks.subjectAreas.cancel')}
        closeDisabled={saving}
        onClose={onClose}
      />
      <form autoComplete="off" className="flex flex-col gap-4" onSubmit={submit}>
        <NameField
          id="subject-area-name"
          label={t('decks.subjectAreas.name')}
          value={name}
          placeholder={t('decks.subjectAreas.namePlaceholder')}
          onChange={setName}
        >
          {error && (
            <div role="alert" className={errorBoxClass}>
              {error}
            </div>
          )}
        </NameField>
        <FormActions
          cancelLabel={t('decks.subjectAreas.cancel')}
          submitLabel={t('decks.subjectAreas.save')}
          savingLabel={t('decks.subjectAreas.saving')}
          saving={saving}
          valid={valid}
          cancelDisabled={saving}
          onCancel={onClose}
        />
      </form>
    </Modal>
  );
}

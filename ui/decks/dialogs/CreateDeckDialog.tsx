// Creates a deck. It stays mounted while closed, so typed values survive a cancel.
import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import type { CreateDeckInput, SubjectArea } from '../model';
import { DeckDescriptionField, FormActions, NameField } from './formFields';
import { Modal, ModalHeader } from '@/components/ui/modal';
import { chosenAreaId, SubjectAreaSelect, useAreaChoice } from './SubjectAreaSelect';
import { useSaveAction } from './useSaveAction';

export interface CreateDeckDialogProps {
  open: boolean;
  subjectAreas: readonly SubjectArea[];
  onClose: () => void;
  onCreate: (input: CreateDeckInput) => Promise<unknown>;
}

const TITLE_ID = 'create-deck-title';

export function CreateDeckDialog({ open, subjectAreas, onClose, onCreate }: CreateDeckDialogProps) {
  const { t } = useI18n();
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [areaId, setAreaId] = useAreaChoice(subjectAreas);
  const valid = name.trim() !== '';
  // The page's hook reports nothing for a failed create; the values stay for a retry.
  const { saving, submit } = useSaveAction(valid, async () => {
    await onCreate({ name, description, subjectAreaId: chosenAreaId(areaId, subjectAreas) });
    setName('');
    setDescription('');
    setAreaId('');
    onClose();
  });

  if (!open) return null;
  return (
    <Modal labelledBy={TITLE_ID} onClose={onClose} closeDisabled={saving}>
      <ModalHeader
        titleId={TITLE_ID}
        title={t('decks.create.title')}
        description={t('decks.create.subtitle')}
        closeLabel={t('decks.create.cancel')}
        onClose={onClose}
      />
      <form autoComplete="off" className="flex flex-col gap-4" onSubmit={submit}>
        <NameField
          id="create-deck-name"
          label={t('decks.subjectAreas.deckName')}
          value={name}
          placeholder={t('decks.subjectAreas.deckNamePlaceholder')}
          onChange={setName}
        />
        <SubjectAreaSelect value={areaId} subjectAreas={subjectAreas} onChange={setAreaId} />
        <DeckDescriptionField
          value={description}
          placeholder={t('decks.create.descriptionPlaceholder')}
          onChange={setDescription}
        />
        <FormActions
          cancelLabel={t('decks.create.cancel')}
          submitLabel={t('decks.create.submit')}
          savingLabel={t('decks.create.saving')}
          saving={saving}
          valid={valid}
          onCancel={onClose}
        />
      </form>
    </Modal>
  );
}

// Edits a deck's name, area, description and cover.
import { Save } from 'lucide-react';
import type { KeyboardEvent } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck, SubjectArea, UpdateDeckInput } from '../model';
import { DeckCoverField } from './DeckCoverField';
import { DeckDescriptionField, NameField } from './formFields';
import { Modal, ModalHeader } from '@/components/ui/modal';
import { errorBoxClass } from './fieldStyles';
import { SubjectAreaSelect } from './SubjectAreaSelect';
import { useEditDeckForm } from './useEditDeckForm';

export interface EditDeckDialogProps {
  open: boolean;
  deck: Deck | null;
  subjectAreas: readonly SubjectArea[];
  onClose: () => void;
  onUpdate: (input: UpdateDeckInput, coverFile: File | null, removeCover: boolean) => Promise<void>;
}

const TITLE_ID = 'edit-deck-title';

export function EditDeckDialog(props: EditDeckDialogProps) {
  const { t } = useI18n();
  const form = useEditDeckForm(props);
  const { open, deck, subjectAreas, onClose } = props;
  if (!open || !deck) return null;

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      if (form.valid && !form.saving) void form.save();
    }
  };

  return (
    <Modal
      labelledBy={TITLE_ID}
      onClose={onClose}
      closeDisabled={form.saving}
      className="max-w-2xl"
    >
      <form
        autoComplete="off"
        className="flex flex-col gap-5"
        onKeyDown={onKeyDown}
        onSubmit={form.submit}
      >
        <ModalHeader
          titleId={TITLE_ID}
          title={t('decks.edit.title')}
          description={t('decks.subjectAreas.editDeckHint')}
          closeLabel={t('decks.edit.cancel')}
          closeDisabled={form.saving}
          onClose={onClose}
        />
        <div className="flex max-h-[75vh] flex-col gap-4 overflow-y-auto">
          <DeckCoverField
            deck={deck}
            coverFile={form.coverFile}
            coverPreview={form.coverPreview}
            removeCover={form.removeCover}
            onSelectCover={form.selectCover}
            onRemoveCover={form.removeCurrentCover}
          />
          <NameField
            id="edit-deck-name"
            label={t('decks.subjectAreas.deckName')}
            value={form.name}
            placeholder={t('decks.subjectAreas.deckNamePlaceholder')}
            onChange={form.setName}
          />
          <SubjectAreaSelect
            value={form.subjectAreaId}
            subjectAreas={subjectAreas}
            onChange={form.setSubjectAreaId}
          />
          <DeckDescriptionField
            value={form.description}
            placeholder={t('decks.edit.descriptionPlaceholder')}
            onChange={form.setDescription}
          />
          {form.error && (
            <div role="alert" className={errorBoxClass}>
              {form.error}
            </div>
          )}
        </div>
        <div className="flex items-center gap-2">
          <span className="mr-auto text-xs text-muted-foreground">{t('decks.edit.shortcut')}</span>
          <Button type="button" variant="outline" disabled={form.saving} onClick={onClose}>
            {t('decks.edit.cancel')}
          </Button>
          <Button type="submit" disabled={!form.valid || form.saving}>
            <Save />
            {form.saving ? t('decks.edit.saving') : t('decks.edit.submit')}
          </Button>
        </div>
      </form>
    </Modal>
  );
}

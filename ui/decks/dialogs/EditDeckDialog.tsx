// Edits a deck's name, area, description and cover.
import { Save, X } from 'lucide-react';
import type { KeyboardEvent } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck, SubjectArea, UpdateDeckInput } from '../model';
import { DeckCoverField } from './DeckCoverField';
import { errorBoxClass, fieldClass, ModalFrame } from './ModalFrame';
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
    if (event.key === 'Escape') {
      event.preventDefault();
      if (!form.saving) onClose();
    } else if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      if (form.valid && !form.saving) void form.save();
    }
  };

  return (
    <ModalFrame labelledBy={TITLE_ID} className="max-w-2xl">
      <form
        autoComplete="off"
        className="flex flex-col gap-5"
        onKeyDown={onKeyDown}
        onSubmit={(event) => {
          event.preventDefault();
          void form.save();
        }}
      >
        <div className="flex items-start gap-3">
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <h2 id={TITLE_ID} className="text-lg font-semibold">
              {t('decks.edit.title')}
            </h2>
            <p className="text-sm text-muted-foreground">{t('decks.subjectAreas.editDeckHint')}</p>
          </div>
          <Button
            type="button"
            variant="ghost"
            size="icon-sm"
            aria-label={t('decks.edit.cancel')}
            disabled={form.saving}
            onClick={onClose}
          >
            <X />
          </Button>
        </div>
        <div className="flex max-h-[75vh] flex-col gap-4 overflow-y-auto">
          <DeckCoverField
            deck={deck}
            coverFile={form.coverFile}
            coverPreview={form.coverPreview}
            removeCover={form.removeCover}
            onSelectCover={form.selectCover}
            onRemoveCover={form.removeCurrentCover}
          />
          <div className="flex flex-col gap-1.5">
            <label htmlFor="edit-deck-name" className="text-sm font-medium">
              {t('decks.subjectAreas.deckName')}
            </label>
            <input
              id="edit-deck-name"
              autoFocus
              className={fieldClass}
              value={form.name}
              placeholder={t('decks.subjectAreas.deckNamePlaceholder')}
              onChange={(event) => form.setName(event.target.value)}
            />
          </div>
          <SubjectAreaSelect
            value={form.subjectAreaId}
            subjectAreas={subjectAreas}
            onChange={form.setSubjectAreaId}
          />
          <div className="flex flex-col gap-1.5">
            <label htmlFor="deck-description" className="text-sm font-medium">
              {t('decks.subjectAreas.description')}
            </label>
            <textarea
              id="deck-description"
              rows={4}
              className={fieldClass}
              value={form.description}
              placeholder={t('decks.edit.descriptionPlaceholder')}
              onChange={(event) => form.setDescription(event.target.value)}
            />
          </div>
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
    </ModalFrame>
  );
}

// Creates a deck. It stays mounted while closed, so typed values survive a cancel.
import { X } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { CreateDeckInput, SubjectArea } from '../model';
import { fieldClass, ModalFrame } from './ModalFrame';
import { chosenAreaId, SubjectAreaSelect, useAreaChoice } from './SubjectAreaSelect';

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
  const [saving, setSaving] = useState(false);
  const valid = name.trim() !== '';

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!valid || saving) return;
    setSaving(true);
    try {
      await onCreate({ name, description, subjectAreaId: chosenAreaId(areaId, subjectAreas) });
      setName('');
      setDescription('');
      setAreaId('');
      onClose();
    } catch (error) {
      // The page's hook reports nothing for a failed create; the values stay for a retry.
      console.error(error);
    } finally {
      setSaving(false);
    }
  };

  if (!open) return null;
  return (
    <ModalFrame labelledBy={TITLE_ID}>
      <div className="flex items-start gap-3">
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <h2 id={TITLE_ID} className="text-lg font-semibold">
            {t('decks.create.title')}
          </h2>
          <p className="text-sm text-muted-foreground">{t('decks.create.subtitle')}</p>
        </div>
        <Button
          variant="ghost"
          size="icon-sm"
          aria-label={t('decks.create.cancel')}
          onClick={onClose}
        >
          <X />
        </Button>
      </div>
      <form autoComplete="off" className="flex flex-col gap-4" onSubmit={(e) => void submit(e)}>
        <div className="flex flex-col gap-1.5">
          <label htmlFor="create-deck-name" className="text-sm font-medium">
            {t('decks.subjectAreas.deckName')}
          </label>
          <input
            id="create-deck-name"
            autoFocus
            className={fieldClass}
            value={name}
            placeholder={t('decks.subjectAreas.deckNamePlaceholder')}
            onChange={(event) => setName(event.target.value)}
          />
        </div>
        <SubjectAreaSelect value={areaId} subjectAreas={subjectAreas} onChange={setAreaId} />
        <div className="flex flex-col gap-1.5">
          <label htmlFor="deck-description" className="text-sm font-medium">
            {t('decks.subjectAreas.description')}
          </label>
          <textarea
            id="deck-description"
            rows={4}
            className={fieldClass}
            value={description}
            placeholder={t('decks.create.descriptionPlaceholder')}
            onChange={(event) => setDescription(event.target.value)}
          />
        </div>
        <div className="flex justify-end gap-2">
          <Button type="button" variant="outline" onClick={onClose}>
            {t('decks.create.cancel')}
          </Button>
          <Button type="submit" disabled={!valid || saving}>
            {saving ? t('decks.create.saving') : t('decks.create.submit')}
          </Button>
        </div>
      </form>
    </ModalFrame>
  );
}

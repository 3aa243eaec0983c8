// Creates a subject area or renames one.
import { X } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { SubjectArea } from '../model';
import { errorBoxClass, fieldClass, ModalFrame } from './ModalFrame';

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
  const [saving, setSaving] = useState(false);
  const resetKey = open ? (area?.id ?? '') : null;
  const [seenKey, setSeenKey] = useState<string | null>(null);
  if (seenKey !== resetKey) {
    setSeenKey(resetKey);
    setName(area?.name ?? '');
    setError(null);
  }
  const valid = name.trim() !== '';

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!valid || saving) return;
    setSaving(true);
    setError(null);
    try {
      await onSave(name);
      onClose();
    } catch (caught) {
      console.error(caught);
      setError(t(area ? 'decks.subjectAreas.errors.save' : 'decks.subjectAreas.errors.create'));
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
            {t(area ? 'decks.subjectAreas.editTitle' : 'decks.subjectAreas.createTitle')}
          </h2>
          <p className="text-sm text-muted-foreground">{t('decks.subjectAreas.dialogHint')}</p>
        </div>
        <Button
          variant="ghost"
          size="icon-sm"
          aria-label={t('decks.subjectAreas.cancel')}
          disabled={saving}
          onClick={onClose}
        >
          <X />
        </Button>
      </div>
      <form autoComplete="off" className="flex flex-col gap-4" onSubmit={(e) => void submit(e)}>
        <div className="flex flex-col gap-1.5">
          <label htmlFor="subject-area-name" className="text-sm font-medium">
            {t('decks.subjectAreas.name')}
          </label>
          <input
            id="subject-area-name"
            autoFocus
            className={fieldClass}
            value={name}
            placeholder={t('decks.subjectAreas.namePlaceholder')}
            onChange={(event) => setName(event.target.value)}
          />
          {error && (
            <div role="alert" className={errorBoxClass}>
              {error}
            </div>
          )}
        </div>
        <div className="flex justify-end gap-2">
          <Button type="button" variant="outline" disabled={saving} onClick={onClose}>
            {t('decks.subjectAreas.cancel')}
          </Button>
          <Button type="submit" disabled={!valid || saving}>
            {saving ? t('decks.subjectAreas.saving') : t('decks.subjectAreas.save')}
          </Button>
        </div>
      </form>
    </ModalFrame>
  );
}

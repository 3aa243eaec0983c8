// Deletes a subject area in two stages: the area alone, or — after a danger step — the area
// with every deck and card in it.
import { FolderX, Trash2, TriangleAlert } from 'lucide-react';
import { useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { SubjectArea } from '../model';
import { Modal, ModalHeader } from '@/components/ui/modal';

export interface DeleteSubjectAreaDialogProps {
  area: SubjectArea;
  deckCount: number;
  cardCount: number;
  busy: boolean;
  onClose: () => void;
  onDeleteOnlyArea: () => void;
  onDeleteWithContents: () => void;
}

const RED_BUTTON = 'bg-red-600 text-white hover:bg-red-600/85';

export function DeleteSubjectAreaDialog({
  area,
  deckCount,
  cardCount,
  busy,
  onClose,
  onDeleteOnlyArea,
  onDeleteWithContents,
}: DeleteSubjectAreaDialogProps) {
  const { t } = useI18n();
  const [danger, setDanger] = useState(false);
  const decks =
    deckCount === 1
      ? t('decks.subjectAreas.deleteDialog.deckOne')
      : t('decks.subjectAreas.deleteDialog.deckMany', { count: deckCount });
  const cards =
    cardCount === 1
      ? t('decks.subjectAreas.deleteDialog.cardOne')
      : t('decks.subjectAreas.deleteDialog.cardMany', { count: cardCount });
  const closing = {
    closeLabel: t('decks.subjectAreas.deleteDialog.cancel'),
    closeDisabled: busy,
    onClose,
  };

  if (danger) {
    return (
      <Modal labelledBy="subject-area-danger-title" onClose={onClose} closeDisabled={busy}>
        <ModalHeader
          titleId="subject-area-danger-title"
          title={t('decks.subjectAreas.deleteDialog.dangerTitle')}
          description={t('decks.subjectAreas.deleteDialog.dangerDescription', {
            name: area.name,
            decks,
            cards,
          })}
          {...closing}
          icon={
            <span className="flex size-10 shrink-0 items-center justify-center rounded-xl bg-red-500/15 text-red-500">
              <TriangleAlert className="size-5" />
            </span>
          }
        />
        <div className="rounded-xl border border-red-500/30 bg-red-500/10 px-3 py-2 text-sm text-red-500">
          {t('decks.subjectAreas.deleteDialog.irreversible')}
        </div>
        <div className="flex justify-end gap-2">
          <Button variant="outline" disabled={busy} onClick={() => setDanger(false)}>
            {t('decks.subjectAreas.deleteDialog.back')}
          </Button>
          <Button className={RED_BUTTON} disabled={busy} onClick={onDeleteWithContents}>
            <Trash2 />
            {busy
              ? t('decks.subjectAreas.deleteDialog.deleting')
              : t('decks.subjectAreas.deleteDialog.confirmDeleteWithContents')}
          </Button>
        </div>
      </Modal>
    );
  }

  return (
    <Modal
      labelledBy="subject-area-delete-title"
      onClose={onClose}
      closeDisabled={busy}
      className="max-w-lg"
    >
      <ModalHeader
        titleId="subject-area-delete-title"
        title={t('decks.subjectAreas.deleteDialog.title')}
        description={
          deckCount === 0
            ? t('decks.subjectAreas.deleteDialog.empty', { name: area.name })
            : t('decks.subjectAreas.deleteDialog.summary', { name: area.name, decks, cards })
        }
        {...closing}
        icon={
          <span className="flex size-10 shrink-0 items-center justify-center rounded-xl bg-brand/15 text-brand">
            <FolderX className="size-5" />
          </span>
        }
      />
      {deckCount > 0 && (
        <div className="flex flex-col gap-2 text-sm">
          <div className="rounded-xl border px-3 py-2">
            <p className="font-medium">{t('decks.subjectAreas.deleteDialog.keepContentsTitle')}</p>
            <p className="text-muted-foreground">
              {t('decks.subjectAreas.deleteDialog.keepContentsDescription')}
            </p>
          </div>
          <div className="flex gap-2 rounded-xl border border-red-500/30 bg-red-500/10 px-3 py-2 text-red-500">
            <Trash2 className="mt-0.5 size-4 shrink-0" />
            <div>
              <p className="font-medium">
                {t('decks.subjectAreas.deleteDialog.deleteContentsTitle')}
              </p>
              <p>{t('decks.subjectAreas.deleteDialog.deleteContentsDescription')}</p>
            </div>
          </div>
        </div>
      )}
      {/* Each button as wide as its label, wrapping to a second row where the three do not fit. */}
      <div className="flex flex-wrap justify-end gap-2">
        <Button variant="outline" disabled={busy} onClick={onClose}>
          {t('decks.subjectAreas.deleteDialog.cancel')}
        </Button>
        <Button variant="secondary" disabled={busy} onClick={onDeleteOnlyArea}>
          {busy
            ? t('decks.subjectAreas.deleteDialog.deleting')
            : deckCount === 0
              ? t('decks.subjectAreas.deleteDialog.deleteEmpty')
              : t('decks.subjectAreas.deleteDialog.deleteOnly')}
        </Button>
        {deckCount > 0 && (
          <Button className={RED_BUTTON} disabled={busy} onClick={() => setDanger(true)}>
            <Trash2 />
            {t('decks.subjectAreas.deleteDialog.deleteWithContents')}
          </Button>
        )}
      </div>
    </Modal>
  );
}

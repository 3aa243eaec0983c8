// Asks before a deck and every card in it are deleted.
import { Trash2, TriangleAlert } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck } from '../model';
import { Modal, ModalHeader } from '@/components/ui/modal';

export interface DeleteDeckDialogProps {
  deck: Deck;
  busy: boolean;
  onClose: () => void;
  onConfirm: () => void;
}

const TITLE_ID = 'deck-delete-title';

export function DeleteDeckDialog({ deck, busy, onClose, onConfirm }: DeleteDeckDialogProps) {
  const { t } = useI18n();
  const cards =
    deck.cardCount === 1
      ? t('decks.deleteDialog.cardOne')
      : t('decks.deleteDialog.cardMany', { count: deck.cardCount });
  return (
    <Modal labelledBy={TITLE_ID} onClose={onClose} closeDisabled={busy}>
      <ModalHeader
        titleId={TITLE_ID}
        title={t('decks.deleteDialog.title')}
        description={t('decks.deleteDialog.description', { name: deck.name, cards })}
        closeLabel={t('decks.deleteDialog.cancel')}
        closeDisabled={busy}
        onClose={onClose}
        icon={
          <span className="flex size-10 shrink-0 items-center justify-center rounded-xl bg-red-500/15 text-red-500">
            <TriangleAlert className="size-5" />
          </span>
        }
      />
      <div className="flex items-center gap-2 rounded-xl border border-red-500/30 bg-red-500/10 px-3 py-2 text-sm text-red-500">
        <Trash2 className="size-4 shrink-0" />
        {t('decks.deleteDialog.irreversible')}
      </div>
      <div className="flex justify-end gap-2">
        <Button variant="outline" disabled={busy} onClick={onClose}>
          {t('decks.deleteDialog.cancel')}
        </Button>
        <Button
          className="bg-red-600 text-white hover:bg-red-600/85"
          disabled={busy}
          onClick={onConfirm}
        >
          <Trash2 />
          {busy ? t('decks.deleteDialog.deleting') : t('decks.deleteDialog.confirm')}
        </Button>
      </div>
    </Modal>
  );
}

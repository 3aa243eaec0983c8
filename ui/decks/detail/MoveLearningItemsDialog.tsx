// Chooses the deck that learning items move to: every deck of the page but the current one.
import { ArrowRight, FolderInput } from 'lucide-react';
import { useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { Modal, ModalHeader } from '@/components/ui/modal';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck } from '../model';

export interface MoveLearningItemsDialogProps {
  decks: readonly Deck[];
  currentDeckId: string;
  itemCount: number;
  busy: boolean;
  onClose: () => void;
  onConfirm: (targetDeckId: string) => void;
}

export const MOVE_DIALOG_TITLE_ID = 'move-learning-items-title';

export function MoveLearningItemsDialog({
  decks,
  currentDeckId,
  itemCount,
  busy,
  onClose,
  onConfirm,
}: MoveLearningItemsDialogProps) {
  const { t } = useI18n();
  const targets = decks.filter((deck) => deck.id !== currentDeckId);
  // A choice belongs to the deck and item count it was made for; either changing clears it.
  const [choice, setChoice] = useState<{ key: string; deckId: string } | null>(null);
  const choiceKey = `${currentDeckId}\n${itemCount}`;
  const chosenId = choice?.key === choiceKey ? choice.deckId : null;

  return (
    <Modal labelledBy={MOVE_DIALOG_TITLE_ID} onClose={onClose} closeDisabled={busy}>
      <ModalHeader
        titleId={MOVE_DIALOG_TITLE_ID}
        title={t('decks.moveDialog.title')}
        description={
          itemCount === 1
            ? t('decks.moveDialog.descriptionOne')
            : t('decks.moveDialog.descriptionMany', { count: itemCount })
        }
        closeLabel={t('decks.moveDialog.cancel')}
        closeDisabled={busy}
        onClose={onClose}
        icon={
          <span className="flex size-10 shrink-0 items-center justify-center rounded-xl bg-brand/15 text-brand">
            <FolderInput className="size-5" />
          </span>
        }
      />

      {targets.length === 0 ? (
        <div className="rounded-xl border border-dashed p-4 text-sm text-muted-foreground">
          {t('decks.moveDialog.noTargets')}
        </div>
      ) : (
        <div className="flex flex-col gap-2">
          <span className="text-sm font-medium">{t('decks.moveDialog.target')}</span>
          <div className="flex max-h-[18rem] flex-col gap-1.5 overflow-y-auto">
            {targets.map((deck) => {
              const chosen = deck.id === chosenId;
              return (
                <button
                  key={deck.id}
                  type="button"
                  aria-pressed={chosen}
                  disabled={busy}
                  onClick={() => setChoice({ key: choiceKey, deckId: deck.id })}
                  className={cn(
                    'flex items-center gap-3 rounded-xl border px-3 py-2.5 text-left transition-colors disabled:opacity-50',
                    chosen ? 'border-brand bg-brand/10' : 'hover:bg-muted',
                  )}
                >
                  <span
                    className={cn(
                      'size-3.5 shrink-0 rounded-full border-2',
                      chosen ? 'border-brand bg-brand' : 'border-muted-foreground/50',
                    )}
                  />
                  <TruncatedText text={deck.name} className="flex-1 text-sm font-medium" />
                  <span className="shrink-0 text-xs text-muted-foreground">
                    {deck.cardCount === 1
                      ? t('decks.moveDialog.deckCardOne')
                      : t('decks.moveDialog.deckCardMany', { count: deck.cardCount })}
                  </span>
                </button>
              );
            })}
          </div>
        </div>
      )}

      <div className="flex justify-end gap-2">
        <Button variant="outline" disabled={busy} onClick={onClose}>
          {t('decks.moveDialog.cancel')}
        </Button>
        <Button
          disabled={busy || targets.length === 0 || chosenId === null}
          onClick={() => {
            if (chosenId !== null) onConfirm(chosenId);
          }}
        >
          {busy ? t('decks.moveDialog.moving') : t('decks.moveDialog.confirm')}
          <ArrowRight data-icon="inline-end" />
        </Button>
      </div>
    </Modal>
  );
}

// Asks before a draft with unsaved changes is thrown away. "Keep editing" has the focus, so
// Enter or Escape keeps the draft; only the destructive button discards it.
import { useId, useRef } from 'react';
import { Button } from '@/components/ui/button';
import { Modal } from '@/components/ui/modal';
import { useI18n } from '@/i18n/I18nProvider';

export interface DiscardDraftDialogProps {
  open: boolean;
  onKeep: () => void;
  onDiscard: () => void;
}

export function DiscardDraftDialog({ open, onKeep, onDiscard }: DiscardDraftDialogProps) {
  const { t } = useI18n();
  const keepRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  if (!open) return null;
  return (
    <Modal labelledBy={titleId} onClose={onKeep} initialFocus={keepRef} level="raised">
      <div className="flex flex-col gap-2">
        <h2 id={titleId} className="text-lg font-semibold">
          {t('cardEditor.discardTitle')}
        </h2>
        <p className="text-sm text-muted-foreground">{t('cardEditor.discardDescription')}</p>
      </div>
      <div className="flex justify-end gap-2">
        <Button ref={keepRef} type="button" variant="outline" onClick={onKeep}>
          {t('cardEditor.keepEditing')}
        </Button>
        <Button type="button" variant="destructive" onClick={onDiscard}>
          {t('cardEditor.discard')}
        </Button>
      </div>
    </Modal>
  );
}

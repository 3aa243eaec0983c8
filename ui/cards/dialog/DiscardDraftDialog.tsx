// Asks before a draft with unsaved changes is thrown away. "Keep editing" has the focus, so
// Enter or Escape keeps the draft; only the destructive button discards it.
import { useRef } from 'react';
import { Button } from '@/components/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '@/components/ui/dialog';
import { useI18n } from '@/i18n/I18nProvider';

export interface DiscardDraftDialogProps {
  open: boolean;
  onKeep: () => void;
  onDiscard: () => void;
}

export function DiscardDraftDialog({ open, onKeep, onDiscard }: DiscardDraftDialogProps) {
  const { t } = useI18n();
  const keepRef = useRef<HTMLButtonElement>(null);
  if (!open) return null;
  return (
    <Dialog
      open
      disablePointerDismissal
      onOpenChange={(nextOpen) => {
        if (!nextOpen) onKeep();
      }}
    >
      <DialogContent initialFocus={keepRef} className="z-[60]">
        <DialogTitle>{t('cardEditor.discardTitle')}</DialogTitle>
        <DialogDescription>{t('cardEditor.discardDescription')}</DialogDescription>
        <div className="flex justify-end gap-2">
          <Button ref={keepRef} type="button" variant="outline" onClick={onKeep}>
            {t('cardEditor.keepEditing')}
          </Button>
          <Button type="button" variant="destructive" onClick={onDiscard}>
            {t('cardEditor.discard')}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

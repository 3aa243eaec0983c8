// Asks before the shown card is deleted. Escape cancels, but never while the delete runs.
import { Trash2 } from 'lucide-react';
import { useRef } from 'react';
import { Button } from '@/components/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '@/components/ui/dialog';
import { useI18n } from '@/i18n/I18nProvider';

export interface DeleteCardDialogProps {
  open: boolean;
  busy: boolean;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}

export function DeleteCardDialog({
  open,
  busy,
  error,
  onCancel,
  onConfirm,
}: DeleteCardDialogProps) {
  const { t } = useI18n();
  const cancelRef = useRef<HTMLButtonElement>(null);
  if (!open) return null;
  return (
    <Dialog
      open
      disablePointerDismissal
      onOpenChange={(nextOpen) => {
        if (!nextOpen && !busy) onCancel();
      }}
    >
      <DialogContent initialFocus={cancelRef}>
        <Trash2 className="size-8 text-destructive" />
        <DialogTitle>{t('reviewSession.deleteTitle')}</DialogTitle>
        <DialogDescription>{t('reviewSession.deleteConfirm')}</DialogDescription>
        {error && (
          <p role="alert" className="text-sm text-destructive">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button ref={cancelRef} variant="outline" disabled={busy} onClick={onCancel}>
            {t('reviewSession.cancelDelete')}
          </Button>
          <Button variant="destructive" disabled={busy} onClick={onConfirm}>
            {busy ? t('reviewSession.deletingCard') : t('reviewSession.confirmDeleteCard')}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

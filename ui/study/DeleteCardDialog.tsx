// Asks before the shown card is deleted. Escape cancels, but never while the delete runs.
import { Trash2 } from 'lucide-react';
import { useId, useRef } from 'react';
import { Button } from '@/components/ui/button';
import { Modal } from '@/components/ui/modal';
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
  const titleId = useId();
  if (!open) return null;
  return (
    <Modal
      labelledBy={titleId}
      onClose={onCancel}
      closeDisabled={busy}
      initialFocus={cancelRef}
      className="max-w-lg gap-4"
    >
      <Trash2 className="size-8 text-destructive" />
      <h2 id={titleId} className="text-lg font-semibold">
        {t('reviewSession.deleteTitle')}
      </h2>
      <p className="text-sm text-muted-foreground">{t('reviewSession.deleteConfirm')}</p>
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
    </Modal>
  );
}

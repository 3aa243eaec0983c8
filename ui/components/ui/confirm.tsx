// The program's own yes/no question, on the modal dialog, in place of the web view's confirm():
// in the interface's language and look, with the safe answer focused first.
import { useCallback, useId, useRef, useState, type ReactNode } from 'react';
import { Button } from './button';
import { Modal } from './modal';

export interface ConfirmQuestion {
  title: string;
  message: string;
  confirmLabel: string;
  cancelLabel: string;
  /** The yes button in the warning colour: the answer destroys something. */
  destructive?: boolean;
}

export interface Confirm {
  /** Resolves true for yes; false for no, Escape or the dialog's closing. */
  ask: (question: ConfirmQuestion) => Promise<boolean>;
  /** The dialog while a question is open; render it where the hook is used. */
  dialog: ReactNode;
}

export function useConfirm(): Confirm {
  const [open, setOpen] = useState<ConfirmQuestion | null>(null);
  const resolveRef = useRef<((yes: boolean) => void) | null>(null);
  const titleId = useId();
  const cancelRef = useRef<HTMLButtonElement>(null);

  const answer = useCallback((yes: boolean) => {
    const resolve = resolveRef.current;
    resolveRef.current = null;
    setOpen(null);
    resolve?.(yes);
  }, []);

  const ask = useCallback(
    (question: ConfirmQuestion) =>
      new Promise<boolean>((resolve) => {
        // A second question replaces the first, which counts as a no.
        resolveRef.current?.(false);
        resolveRef.current = resolve;
        setOpen(question);
      }),
    [],
  );

  const dialog = open && (
    <Modal labelledBy={titleId} onClose={() => answer(false)} initialFocus={cancelRef} level="top">
      <div className="flex flex-col gap-2">
        <h2 id={titleId} className="text-lg font-semibold">
          {open.title}
        </h2>
        <p className="text-sm text-muted-foreground">{open.message}</p>
      </div>
      <div className="flex justify-end gap-2">
        <Button ref={cancelRef} variant="outline" onClick={() => answer(false)}>
          {open.cancelLabel}
        </Button>
        <Button variant={open.destructive ? 'destructive' : 'default'} onClick={() => answer(true)}>
          {open.confirmLabel}
        </Button>
      </div>
    </Modal>
  );

  return { ask, dialog };
}

// The one modal dialog of the program, as a desktop dialog behaves: focus moves into it when it
// opens and Tab cannot leave it, the page behind takes neither keys nor clicks, Escape does what
// the close button does, and focus returns to where it was when the dialog goes.
import { Dialog as DialogPrimitive } from '@base-ui/react/dialog';
import { X } from 'lucide-react';
import type { ReactNode, RefObject } from 'react';
import { Button } from './button';
import { cn } from './cn';

export interface ModalProps {
  /** The id of the heading that names the dialog. */
  labelledBy: string;
  /**
   * What Escape does (and the header's close button, see ModalHeader). Without it Escape does
   * nothing: the dialog closes through its own buttons only.
   */
  onClose?: () => void;
  /** While set, Escape does nothing (an operation runs that must not be left). */
  closeDisabled?: boolean;
  /** The element that takes the focus first; otherwise the first one that can. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** Classes of the dialog's box. */
  className?: string;
  /** How high it stacks: a dialog opened over another dialog sits a level higher. */
  level?: ModalLevel;
  /** The look of the dimmed layer behind the box. */
  backdropClassName?: string;
  children: ReactNode;
}

// 'blocking': the one layer over every dialog, shown while the window must wait.
export type ModalLevel = 'base' | 'raised' | 'top' | 'blocking';

const LEVELS: Record<ModalLevel, string> = {
  base: 'z-50',
  raised: 'z-[70]',
  top: 'z-[100]',
  blocking: 'z-[120]',
};

/** Mounted while the dialog is open: the caller renders it only then. */
export function Modal({
  labelledBy,
  onClose,
  closeDisabled = false,
  initialFocus,
  className,
  level = 'base',
  backdropClassName = 'bg-black/65',
  children,
}: ModalProps) {
  return (
    <DialogPrimitive.Root
      open
      modal
      // A desktop dialog stays until it is answered; a click beside it is no answer.
      disablePointerDismissal
      onOpenChange={(open) => {
        if (!open && !closeDisabled) onClose?.();
      }}
    >
      <DialogPrimitive.Portal>
        <DialogPrimitive.Backdrop
          data-slot="modal-backdrop"
          className={cn('fixed inset-0 backdrop-blur-sm', LEVELS[level], backdropClassName)}
        />
        <DialogPrimitive.Viewport
          className={cn('fixed inset-0 flex items-center justify-center p-4', LEVELS[level])}
        >
          {/* No neutral shadow on the dark theme: invisible over the dimmed page, yet a blur as
              large as the dialog at every software repaint. */}
          <DialogPrimitive.Popup
            data-slot="modal"
            aria-labelledby={labelledBy}
            initialFocus={initialFocus}
            className={cn(
              'flex w-full max-w-md flex-col gap-5 rounded-2xl border bg-popover p-6 text-popover-foreground shadow-xl outline-none dark:shadow-none',
              className,
            )}
          >
            {children}
          </DialogPrimitive.Popup>
        </DialogPrimitive.Viewport>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}

export interface ModalHeaderProps {
  /** The heading's id, which the modal's `labelledBy` names. */
  titleId: string;
  title: string;
  description?: string;
  closeLabel: string;
  closeDisabled?: boolean;
  onClose: () => void;
  /** A tile before the heading. */
  icon?: ReactNode;
}

/** The heading and its description, with the close button at the right. */
export function ModalHeader({
  titleId,
  title,
  description,
  closeLabel,
  closeDisabled,
  onClose,
  icon,
}: ModalHeaderProps) {
  return (
    <div className="flex items-start gap-3">
      {icon}
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <h2 id={titleId} className="text-lg font-semibold">
          {title}
        </h2>
        {description && <p className="text-sm text-muted-foreground">{description}</p>}
      </div>
      {/* A button, not a submit, where the header sits in a form. */}
      <Button
        type="button"
        variant="ghost"
        size="icon-sm"
        aria-label={closeLabel}
        disabled={closeDisabled}
        onClick={onClose}
      >
        <X />
      </Button>
    </div>
  );
}

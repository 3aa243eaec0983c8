// The overlay every dialog of the decks screen sits on: dark blurred backdrop, centred card,
// and the card's header.
import { X } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';

export interface ModalFrameProps {
  labelledBy: string;
  className?: string;
  children: ReactNode;
}

export function ModalFrame({ labelledBy, className, children }: ModalFrameProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/65 p-4 backdrop-blur-sm">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        className={cn(
          'flex w-full max-w-md flex-col gap-5 rounded-2xl border bg-popover p-6 text-popover-foreground shadow-xl',
          className,
        )}
      >
        {children}
      </div>
    </div>
  );
}

export interface ModalHeaderProps {
  /** The heading's id, which the frame's `labelledBy` names. */
  titleId: string;
  title: string;
  description: string;
  closeLabel: string;
  closeDisabled?: boolean;
  onClose: () => void;
  /** A tile before the heading. */
  icon?: ReactNode;
}

/** The heading and its description, with a close button at the right. */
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
        <p className="text-sm text-muted-foreground">{description}</p>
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

export const fieldClass =
  'w-full rounded-xl border bg-background/55 px-3 py-2 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30 disabled:opacity-50';

export const errorBoxClass =
  'rounded-xl border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive';

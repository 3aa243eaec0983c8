// The overlay every dialog of the decks screen sits on: dark blurred backdrop, centred card.
import type { ReactNode } from 'react';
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

export const fieldClass =
  'w-full rounded-xl border bg-background/55 px-3 py-2 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30 disabled:opacity-50';

export const errorBoxClass =
  'rounded-xl border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive';

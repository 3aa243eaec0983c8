import type { MouseEvent, ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';

/** Keeps the focus and the selection in the text area while a toolbar control is pressed. */
export const keepTextareaFocus = (event: MouseEvent) => event.preventDefault();

export interface ToolbarButtonProps {
  /** Tooltip and accessible label. */
  label: string;
  onClick: () => void;
  disabled?: boolean;
  /** Set on a button that opens a menu: whether the menu is open. */
  expanded?: boolean;
  className?: string;
  children: ReactNode;
}

export function ToolbarButton({
  label,
  onClick,
  disabled,
  expanded,
  className,
  children,
}: ToolbarButtonProps) {
  return (
    <Button
      type="button"
      variant="ghost"
      size="icon-sm"
      title={label}
      aria-label={label}
      aria-expanded={expanded}
      disabled={disabled}
      onMouseDown={keepTextareaFocus}
      onClick={onClick}
      className={cn('rounded-lg text-muted-foreground', className)}
    >
      {children}
    </Button>
  );
}

export function ToolbarSeparator() {
  return <span role="separator" aria-orientation="vertical" className="mx-1 h-5 w-px bg-border" />;
}

/**
 * A panel under its toolbar button. It closes only through that button or its own entries, so
 * several may be open at once and a click into the text area leaves them open.
 */
export function ToolbarPanel({
  label,
  className,
  children,
}: {
  label: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <div
      role="group"
      aria-label={label}
      className={cn(
        'absolute top-full left-0 z-50 mt-1 rounded-xl border bg-popover p-2 text-popover-foreground shadow-md',
        className,
      )}
    >
      {children}
    </div>
  );
}

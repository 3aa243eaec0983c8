// Pieces the editors and their previews share.
import type { ReactNode } from 'react';
import { cn } from '@/components/ui/cn';

/** A part's heading and help line, with whatever the part shows at their right. */
export function SectionHeader({
  title,
  subtitle,
  children,
}: {
  title: string;
  subtitle: string;
  children?: ReactNode;
}) {
  return (
    <div className="flex items-start justify-between gap-3">
      <div className="min-w-0">
        <h3 className="text-sm font-semibold">{title}</h3>
        <p className="text-xs text-muted-foreground">{subtitle}</p>
      </div>
      {children}
    </div>
  );
}

/** A labelled part of a previewed card: the question, or the answer in the brand colour. */
export function PreviewSection({
  label,
  accent = false,
  className,
  children,
}: {
  label: string;
  accent?: boolean;
  className?: string;
  children: ReactNode;
}) {
  return (
    <section aria-label={label} className={cn('flex flex-col gap-3 p-5', className)}>
      <p
        className={cn(
          'text-xs font-semibold tracking-widest uppercase',
          accent ? 'text-brand' : 'text-muted-foreground',
        )}
      >
        {label}
      </p>
      {children}
    </section>
  );
}

/** How many cards the note makes, in the warning colour while it makes none. */
export function CardCountBadge({
  count,
  testId,
  children,
}: {
  count: number;
  testId: string;
  children: ReactNode;
}) {
  return (
    <span
      data-testid={testId}
      className={cn(
        'shrink-0 rounded-full px-2.5 py-1 text-xs font-medium',
        count === 0 ? 'bg-warning/15 text-warning' : 'bg-brand/15 text-brand',
      )}
    >
      {children}
    </span>
  );
}

/** Stands in for a preview while the note makes no card. */
export function PreviewNotice({ children }: { children: ReactNode }) {
  return (
    <p className="rounded-xl border border-warning/40 bg-warning/10 p-4 text-sm text-warning">
      {children}
    </p>
  );
}

export function FieldLabel({
  children,
  accent = false,
}: {
  children: ReactNode;
  accent?: boolean;
}) {
  return (
    <p
      className={cn(
        'text-xs font-semibold tracking-widest uppercase',
        accent ? 'text-brand' : 'text-muted-foreground',
      )}
    >
      {children}
    </p>
  );
}

// Pieces the editors' previews share.
import type { ReactNode } from 'react';
import { cn } from '@/components/ui/cn';

export function PreviewHeader({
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

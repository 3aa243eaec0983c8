import type { ReactNode } from 'react';
import { cn } from '@/components/ui/cn';

/** One card of the right panel or the statistics screen: a bordered, rounded surface. */
export function PanelCard({
  className,
  children,
  slot,
}: {
  className?: string;
  children: ReactNode;
  slot?: string;
}) {
  return (
    <section
      data-slot={slot}
      className={cn('rounded-2xl border border-border/70 bg-card/70 p-4 shadow-sm', className)}
    >
      {children}
    </section>
  );
}

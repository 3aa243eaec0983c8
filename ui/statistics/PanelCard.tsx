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
    // A neutral shadow only on the light theme: on the dark one it changes the near-black page by a
    // few levels at most, yet costs a blur as large as the card at every software repaint.
    <section
      data-slot={slot}
      className={cn(
        'rounded-2xl border border-border/70 bg-card/70 p-4 shadow-sm dark:shadow-none',
        className,
      )}
    >
      {children}
    </section>
  );
}

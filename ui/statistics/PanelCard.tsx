import type { ReactNode } from 'react';
import { cn } from '@/components/ui/cn';

/**
 * The small shadow under a card (shadow-sm: a 3 px and a 2 px blur, offset 1 px down) drawn as
 * hard one-pixel rings of the same darkness. Without hardware acceleration WebKit draws a blurred
 * shadow pixel by pixel on every paint of the card, about 40 ms each on the statistics screen.
 */
const SHADOW =
  'shadow-[0_1px_0_0_rgb(0_0_0/0.05),0_0_0_1px_rgb(0_0_0/0.016),0_1px_0_1px_rgb(0_0_0/0.012),0_2px_0_1px_rgb(0_0_0/0.016)]';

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
    // The shadow only on the light theme: on the dark one it changes the near-black page by a few
    // levels at most, yet costs a pass as large as the card at every software repaint.
    <section
      data-slot={slot}
      className={cn(
        'rounded-2xl border border-border/70 bg-card/70 p-4 dark:shadow-none',
        SHADOW,
        className,
      )}
    >
      {children}
    </section>
  );
}

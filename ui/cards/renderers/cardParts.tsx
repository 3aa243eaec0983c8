// The drawing every card view shares: the panel and the section labels.
import type { CSSProperties, ReactNode } from 'react';
import { cn } from '@/components/ui/cn';

export function CardPanel({
  className,
  style,
  children,
}: {
  className?: string;
  style?: CSSProperties;
  children: ReactNode;
}) {
  return (
    // A neutral shadow only on the light theme, as on the panel cards: invisible on the dark one,
    // where it would blur an area as large as the card at every software repaint.
    <div
      data-testid="card-panel"
      className={cn(
        'rounded-[1.5rem] border bg-card/90 p-10 text-card-foreground shadow-2xl shadow-black/10 dark:shadow-none',
        className,
      )}
      style={style}
    >
      {children}
    </div>
  );
}

/** Question labels are muted, answer labels in the brand colour; with `htmlFor` a field's label. */
export function SectionLabel({
  accent = false,
  htmlFor,
  className,
  children,
}: {
  accent?: boolean;
  htmlFor?: string;
  className?: string;
  children: ReactNode;
}) {
  const classes = cn(
    'text-xs font-medium tracking-[0.18em] uppercase',
    accent ? 'text-brand' : 'text-muted-foreground',
    className,
  );
  return htmlFor ? (
    <label htmlFor={htmlFor} className={classes}>
      {children}
    </label>
  ) : (
    <p className={classes}>{children}</p>
  );
}

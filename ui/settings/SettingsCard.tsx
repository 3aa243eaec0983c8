import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { cn } from '@/components/ui/cn';

interface SettingsCardProps {
  icon: LucideIcon;
  title: string;
  subtitle: string;
  /** Shown at the right of the header. */
  badge?: ReactNode;
  className?: string;
  children: ReactNode;
}

/** One section of the settings screen: a header with icon, title and subtitle, then its body. */
export function SettingsCard({
  icon: Icon,
  title,
  subtitle,
  badge,
  className,
  children,
}: SettingsCardProps) {
  return (
    // A neutral shadow only on the light theme, as on the panel cards.
    <section
      aria-label={title}
      className={cn(
        'rounded-3xl border border-border/70 bg-card/45 p-6 shadow-sm dark:shadow-none',
        className,
      )}
    >
      <header className="mb-5 flex items-start gap-3">
        <span className="grid size-10 shrink-0 place-items-center rounded-2xl bg-brand/15 text-brand">
          <Icon className="size-5" />
        </span>
        <div className="min-w-0 flex-1">
          <h2 className="text-base font-semibold tracking-tight">{title}</h2>
          <p className="text-sm text-muted-foreground">{subtitle}</p>
        </div>
        {badge}
      </header>
      {children}
    </section>
  );
}

/** A small rounded label. */
export function SettingsBadge({ children }: { children: ReactNode }) {
  return (
    <span className="rounded-full border border-brand/30 bg-brand/10 px-2.5 py-0.5 text-xs font-medium text-brand">
      {children}
    </span>
  );
}

interface SettingRowProps {
  title: string;
  description: string;
  /** The control's id: the title then labels the control. */
  controlId?: string;
  /** The control, at the right. */
  children: ReactNode;
}

/** One setting: its title and description, and the control that changes it. */
export function SettingRow({ title, description, controlId, children }: SettingRowProps) {
  return (
    <div className="flex flex-wrap items-center justify-between gap-4">
      <div className="min-w-0">
        {controlId === undefined ? (
          <p className="text-sm font-medium">{title}</p>
        ) : (
          <label htmlFor={controlId} className="text-sm font-medium">
            {title}
          </label>
        )}
        <p className="text-sm text-muted-foreground">{description}</p>
      </div>
      {children}
    </div>
  );
}

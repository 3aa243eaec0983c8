// Small building blocks the dialog's sections share: a section header, count tiles and the
// coloured message boxes.
import type { LucideIcon } from 'lucide-react';
import { useEffect, useRef, type ReactNode } from 'react';
import { cn } from '@/components/ui/cn';
import { localizeBackendText } from '@/i18n/backendMessages';
import { useI18n } from '@/i18n/I18nProvider';

interface SectionHeaderProps {
  icon: LucideIcon;
  title: string;
  description: string;
  action?: ReactNode;
}

export function SectionHeader({ icon: Icon, title, description, action }: SectionHeaderProps) {
  return (
    <div className="flex flex-wrap items-start justify-between gap-3">
      <div className="flex min-w-0 items-start gap-3">
        <span className="grid size-9 shrink-0 place-items-center rounded-xl bg-brand/15 text-brand">
          <Icon className="size-4" />
        </span>
        <div className="min-w-0">
          <h3 className="text-sm font-semibold">{title}</h3>
          <p className="text-sm text-muted-foreground">{description}</p>
        </div>
      </div>
      {action}
    </div>
  );
}

export function Tile({ label, value }: { label: string; value: number }) {
  return (
    <div className="rounded-xl border bg-background/40 px-3 py-2">
      <div className="text-xs text-muted-foreground">{label}</div>
      <div className="text-lg font-semibold tabular-nums">{value}</div>
    </div>
  );
}

const TONES = {
  success: 'border-success/40 bg-success/10 text-success',
  warning: 'border-warning/40 bg-warning/10 text-warning',
  danger: 'border-danger/40 bg-danger/10 text-danger',
  note: 'border-border bg-muted/40 text-muted-foreground',
} as const;

interface BoxProps {
  tone: keyof typeof TONES;
  icon?: LucideIcon;
  children: ReactNode;
  className?: string;
  role?: 'status' | 'alert';
  /** A spinning icon, for work under way. */
  spin?: boolean;
}

export function Box({ tone, icon: Icon, children, className, role, spin }: BoxProps) {
  return (
    <div
      role={role}
      aria-live={role === 'status' ? 'polite' : undefined}
      data-tone={tone}
      className={cn(
        'flex items-start gap-2.5 rounded-xl border p-3 text-sm',
        TONES[tone],
        className,
      )}
    >
      {Icon && <Icon className={cn('mt-0.5 size-4 shrink-0', spin && 'animate-spin')} />}
      <div className="min-w-0 flex-1">{children}</div>
    </div>
  );
}

/**
 * A failure's box, brought into view whenever its text changes: the dialog's body scrolls, and a
 * failure below the fold went unseen while a success box above still showed.
 */
export function FailureBox({
  text,
  detail,
  icon,
}: {
  text: string;
  /** The backend's own reason, shown below the heading `text` in the user's language. */
  detail?: string;
  icon?: LucideIcon;
}) {
  const { language } = useI18n();
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // jsdom has no scrollIntoView.
    ref.current?.scrollIntoView?.({ block: 'nearest' });
  }, [text, detail]);
  return (
    <div ref={ref} data-slot="failure">
      <Box tone="danger" role="alert" icon={icon}>
        {detail ? (
          <>
            <p>{text}</p>
            <p className="mt-1 break-words whitespace-pre-wrap">
              {localizeBackendText(language, detail)}
            </p>
          </>
        ) : (
          text
        )}
      </Box>
    </div>
  );
}

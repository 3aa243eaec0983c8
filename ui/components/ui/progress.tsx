import { Progress as ProgressPrimitive } from '@base-ui/react/progress';
import { cn } from './cn';

type WithStringClass<P> = Omit<P, 'className'> & { className?: string };

export type ProgressProps = WithStringClass<ProgressPrimitive.Root.Props>;

/** Progress bar for values 0..100; the root carries role="progressbar" and its aria values. */
export function Progress({ className, children, ...props }: ProgressProps) {
  return (
    <ProgressPrimitive.Root
      data-slot="progress"
      className={cn('flex flex-wrap gap-3', className)}
      {...props}
    >
      {children}
      <ProgressTrack>
        <ProgressIndicator />
      </ProgressTrack>
    </ProgressPrimitive.Root>
  );
}

export function ProgressTrack({
  className,
  ...props
}: WithStringClass<ProgressPrimitive.Track.Props>) {
  return (
    <ProgressPrimitive.Track
      data-slot="progress-track"
      className={cn(
        'relative flex h-2 w-full items-center overflow-x-hidden rounded-2xl bg-muted',
        className,
      )}
      {...props}
    />
  );
}

export function ProgressIndicator({
  className,
  ...props
}: WithStringClass<ProgressPrimitive.Indicator.Props>) {
  return (
    <ProgressPrimitive.Indicator
      data-slot="progress-indicator"
      className={cn('h-full bg-primary transition-all', className)}
      {...props}
    />
  );
}

import { Progress as ProgressPrimitive } from '@base-ui/react/progress';
import { withClasses, type WithStringClass } from './classProps';
import { cn } from './cn';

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

export const ProgressTrack = withClasses(
  ProgressPrimitive.Track,
  'progress-track',
  'relative flex h-2 w-full items-center overflow-x-hidden rounded-2xl bg-muted',
);

export const ProgressIndicator = withClasses(
  ProgressPrimitive.Indicator,
  'progress-indicator',
  'h-full bg-primary transition-all',
);

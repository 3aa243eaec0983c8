import { useEffect } from 'react';
import { cn } from './ui/cn';

// Stand-in so the shell has something to load. The application root with
// onboarding REPLACES this component outright; do not extend it.

/** Tells the native shell (and its tests) that React has mounted. */
function announceMounted(): void {
  document.documentElement.setAttribute('data-korvan-mounted', 'true');
  window.dispatchEvent(new Event('korvan-learn:root-mounted'));
}

export function PlaceholderRoot() {
  useEffect(announceMounted, []);

  return (
    <main
      className={cn(
        'flex h-full w-full items-center justify-center bg-background text-foreground',
      )}
    >
      <h1 className={cn('text-3xl font-semibold tracking-tight text-brand')}>KORVAN Dedod</h1>
    </main>
  );
}

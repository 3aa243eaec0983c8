import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';

/** Joins class names and lets later Tailwind utilities win over earlier conflicting ones. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

/**
 * Builds the class merger's tables now rather than in the first render that joins class names:
 * its first call builds them, which takes some ten milliseconds.
 */
export function prepareClassNames(): void {
  cn('px-2', 'p-3');
}

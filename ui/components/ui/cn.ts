import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';

/** Class lists joined as written, their merged form worked out ahead (see `mergeAhead`). */
const mergedAhead = new Map<string, string>();
let mergerUsed = false;

/** Joins class names and lets later Tailwind utilities win over earlier conflicting ones. */
export function cn(...inputs: ClassValue[]): string {
  const joined = clsx(inputs);
  const merged = mergedAhead.get(joined);
  if (merged !== undefined) return merged;
  mergerUsed = true;
  return twMerge(joined);
}

/**
 * Tells `cn` the merged form of class lists a first screen joins, so that the screen needs no
 * merger: its first use builds its tables, some ten milliseconds in front of the screen. Each
 * pair is the list as `cn` joins it and what the merger makes of it; the screen's test checks
 * them against the merger.
 */
export function mergeAhead(pairs: ReadonlyArray<readonly [joined: string, merged: string]>): void {
  for (const [joined, merged] of pairs) mergedAhead.set(joined, merged);
}

/** Whether a join has needed the merger itself (rather than a form worked out ahead). */
export function classMergerUsed(): boolean {
  return mergerUsed;
}

/**
 * Builds the class merger's tables now rather than in the first render that joins class names:
 * its first call builds them, which takes some ten milliseconds.
 */
export function prepareClassNames(): void {
  cn('px-2', 'p-3');
}

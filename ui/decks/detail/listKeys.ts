// Which row a key selects in the item list; no selection wraps around.

export type ListKeyAction = { select: number } | { enter: true } | null;

/**
 * `position` is the selected item's index among the `count` visible ones, or -1 when it is
 * hidden or none is selected. Null: the key is not the list's.
 */
export function listKeyAction(key: string, position: number, count: number): ListKeyAction {
  if (count === 0) return null;
  const last = count - 1;
  switch (key) {
    case 'ArrowDown':
      return { select: Math.min(last, Math.max(0, position + 1)) };
    case 'ArrowUp':
      return { select: Math.max(0, position - 1) };
    case 'Home':
      return { select: 0 };
    case 'End':
      return { select: last };
    case 'Enter':
      return { enter: true };
    default:
      return null;
  }
}

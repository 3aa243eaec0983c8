// Bulk mode over learning items: on or off, and the set of selected item ids.
import { useCallback, useEffect, useState } from 'react';
import type { LearningItem } from '../items/learningItems';

export interface BulkSelection {
  active: boolean;
  selectedIds: ReadonlySet<string>;
  selectedCount: number;
  startSelection: () => void;
  stopSelection: () => void;
  toggleItem: (id: string) => void;
  /** Deselects the ids when all are selected, else selects them all; others stay. */
  toggleAll: (ids: readonly string[]) => void;
}

const EMPTY: ReadonlySet<string> = new Set();

export function useBulkSelection(items: readonly LearningItem[]): BulkSelection {
  const [active, setActive] = useState(false);
  const [selectedIds, setSelectedIds] = useState<ReadonlySet<string>>(EMPTY);

  // Ids of items that are gone drop out; with no items left bulk mode ends.
  useEffect(() => {
    setSelectedIds((current) => {
      if (current.size === 0) return current;
      const present = new Set(items.map((item) => item.id));
      const kept = [...current].filter((id) => present.has(id));
      return kept.length === current.size ? current : new Set(kept);
    });
    if (items.length === 0) setActive(false);
  }, [items]);

  const startSelection = useCallback(() => {
    setSelectedIds(EMPTY);
    setActive(true);
  }, []);
  const stopSelection = useCallback(() => {
    setSelectedIds(EMPTY);
    setActive(false);
  }, []);
  const toggleItem = useCallback((id: string) => {
    setSelectedIds((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);
  const toggleAll = useCallback((ids: readonly string[]) => {
    if (ids.length === 0) return;
    setSelectedIds((current) => {
      const next = new Set(current);
      if (ids.every((id) => current.has(id))) for (const id of ids) next.delete(id);
      else for (const id of ids) next.add(id);
      return next;
    });
  }, []);

  return {
    active,
    selectedIds,
    selectedCount: selectedIds.size,
    startSelection,
    stopSelection,
    toggleItem,
    toggleAll,
  };
}

// Search and selection over a deck's learning items.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { learningItemSearchText, type LearningItem } from '../items/learningItems';

export interface LearningItemBrowser {
  search: string;
  setSearch: (search: string) => void;
  /** An item id, or for a moment after a create the new card's id. */
  selectedItemId: string | null;
  setSelectedItemId: (id: string | null) => void;
  /** Looked up among all items, so a selection the search hides stays in the preview. */
  selectedItem: LearningItem | null;
  filteredItems: LearningItem[];
}

// Texts are joined with a character no query holds, so no match spans two of them.
const SEPARATOR = '\u0000';

/** Per item, everything a query is matched against, lower-cased once for all keystrokes. */
function searchTexts(items: readonly LearningItem[], locale: string): string[] {
  return items.map((item) =>
    [learningItemSearchText(item), ...item.cards.flatMap((card) => [card.front, card.back])]
      .join(SEPARATOR)
      .toLocaleLowerCase(locale),
  );
}

/**
 * The id that stays selected: an item's id, the item holding a card id, else the newest. Looked
 * up by walking the items: a card id is selected only for a moment after a create, and a map of
 * every card would cost a large deck more to build than all those walks.
 */
export function resolveSelection(
  items: readonly LearningItem[],
  selectedId: string | null,
): string | null {
  if (items.length === 0) return null;
  if (selectedId !== null) {
    if (items.some((item) => item.id === selectedId)) return selectedId;
    const holder = items.find((item) => item.cards.some((card) => card.id === selectedId));
    if (holder) return holder.id;
  }
  return items[0].id;
}

export function useLearningItemBrowser(items: readonly LearningItem[]): LearningItemBrowser {
  const { locale } = useI18n();
  const [search, setSearch] = useState('');
  const [selectedId, setSelectedItemId] = useState<string | null>(null);

  const selectedItemId = useMemo(() => resolveSelection(items, selectedId), [items, selectedId]);
  // Keep the stored id in step, so a card id gives way to its item for good; a choice made
  // since this render (a key pressed before the effect ran) wins.
  useEffect(() => {
    if (selectedItemId !== selectedId) {
      setSelectedItemId((current) => (current === selectedId ? selectedItemId : current));
    }
  }, [selectedItemId, selectedId]);

  const selectedItem = useMemo(
    () => items.find((item) => item.id === selectedItemId) ?? null,
    [items, selectedItemId],
  );

  const query = search.trim().toLocaleLowerCase(locale);
  const searching = query !== '';
  // Built on the first search only: opening a large deck does not pay for it.
  const texts = useMemo(
    () => (searching ? searchTexts(items, locale) : null),
    [items, locale, searching],
  );
  const filteredItems = useMemo(
    () =>
      texts === null
        ? (items as LearningItem[])
        : items.filter((_item, index) => texts[index].includes(query)),
    [items, texts, query],
  );

  const select = useCallback((id: string | null) => setSelectedItemId(id), []);
  return {
    search,
    setSearch,
    selectedItemId,
    setSelectedItemId: select,
    selectedItem,
    filteredItems,
  };
}

// The searchable, keyboard-driven list of a deck's learning items. Only the rows in and near
// view are mounted; spacers keep the scroll height of the whole list.
import { Search } from 'lucide-react';
import { useCallback, useEffect, useMemo, type KeyboardEvent } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { LearningItemRow } from '../items/LearningItemRow';
import type { LearningItem } from '../items/learningItems';
import { BulkSelectionBar } from './BulkSelectionBar';
import { listKeyAction } from './listKeys';
import { ROW_HEIGHT, useRowWindow } from './useRowWindow';

export interface LearningItemListBulk {
  active: boolean;
  selectedIds: ReadonlySet<string>;
  selectedCount: number;
  deleting: boolean;
  onStart: () => void;
  onCancel: () => void;
  onToggle: (id: string) => void;
  onToggleAllVisible: () => void;
  onMove: () => void;
  onDelete: () => void;
}

export interface LearningItemListProps {
  items: readonly LearningItem[];
  filteredItems: readonly LearningItem[];
  search: string;
  selectedItemId: string | null;
  bulk: LearningItemListBulk;
  onSearchChange: (search: string) => void;
  onSelect: (itemId: string) => void;
  onEditSelected: () => void;
}

export function LearningItemList({
  items,
  filteredItems,
  search,
  selectedItemId,
  bulk,
  onSearchChange,
  onSelect,
  onEditSelected,
}: LearningItemListProps) {
  const { t } = useI18n();
  const { ref: listRef, start, end, scrollToRow, onScroll } = useRowWindow(filteredItems.length);
  const position = useMemo(
    () => filteredItems.findIndex((item) => item.id === selectedItemId),
    [filteredItems, selectedItemId],
  );
  const allVisibleSelected = useMemo(
    () => filteredItems.every((item) => bulk.selectedIds.has(item.id)),
    [filteredItems, bulk.selectedIds],
  );

  // A selection made by key (or by a new note) is scrolled into view.
  useEffect(() => {
    if (position >= 0) scrollToRow(position);
  }, [position, scrollToRow]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const action = listKeyAction(event.key, position, filteredItems.length);
    if (!action) return;
    event.preventDefault();
    if ('select' in action) {
      onSelect(filteredItems[action.select].id);
    } else if (bulk.active && selectedItemId !== null) {
      bulk.onToggle(selectedItemId);
    } else if (!bulk.active) {
      onEditSelected();
    }
  };

  const { onToggle } = bulk;
  const onRowClick = useCallback(
    (id: string) => (bulk.active ? onToggle(id) : onSelect(id)),
    [bulk.active, onToggle, onSelect],
  );

  const shown = filteredItems.slice(start, end);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-col gap-3 px-3 pt-3">
        <label className="relative block">
          <Search className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground" />
          <input
            type="search"
            value={search}
            placeholder={t('decks.cards.search')}
            onChange={(event) => onSearchChange(event.target.value)}
            className="h-9 w-full rounded-xl border bg-background pr-3 pl-9 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30"
          />
        </label>
        <BulkSelectionBar
          active={bulk.active}
          selectedCount={bulk.selectedCount}
          visibleCount={filteredItems.length}
          totalCount={items.length}
          allVisibleSelected={allVisibleSelected}
          deleting={bulk.deleting}
          onStart={bulk.onStart}
          onCancel={bulk.onCancel}
          onToggleAllVisible={bulk.onToggleAllVisible}
          onMove={bulk.onMove}
          onDelete={bulk.onDelete}
        />
      </div>
      <div
        ref={listRef}
        role="listbox"
        tabIndex={0}
        aria-label={t('decks.cards.aria')}
        aria-multiselectable={bulk.active || undefined}
        onKeyDown={onKeyDown}
        onScroll={onScroll}
        className="min-h-0 flex-1 overflow-y-auto px-3 pb-3 outline-none focus-visible:ring-3 focus-visible:ring-ring/30"
      >
        <div style={{ height: start * ROW_HEIGHT }} aria-hidden />
        {shown.map((item, offset) => {
          const index = start + offset;
          const checked = bulk.selectedIds.has(item.id);
          return (
            <div key={item.id} className="pb-1" style={{ height: ROW_HEIGHT }}>
              <ItemRow
                item={item}
                index={index}
                active={bulk.active ? checked : item.id === selectedItemId}
                bulkActive={bulk.active}
                checked={checked}
                onRowClick={onRowClick}
              />
            </div>
          );
        })}
        <div style={{ height: (filteredItems.length - end) * ROW_HEIGHT }} aria-hidden />
      </div>
    </div>
  );
}

/** Binds the row's click to its item, so unchanged rows skip rendering. */
function ItemRow({
  onRowClick,
  ...props
}: Omit<Parameters<typeof LearningItemRow>[0], 'onClick'> & {
  onRowClick: (id: string) => void;
}) {
  const { item } = props;
  const onClick = useCallback(() => onRowClick(item.id), [onRowClick, item.id]);
  return <LearningItemRow {...props} onClick={onClick} />;
}

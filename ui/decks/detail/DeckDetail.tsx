// The screen of one deck: its notes as learning items to search, browse by keyboard, edit,
// create, move and delete (one or in bulk), and the deck's study session and free practice.
import { useCallback, useMemo, useState } from 'react';
import { useCardEditorController, useDeckCards } from '@/cards';
import { CardEditorDialogOnDemand } from '@/cards/dialog/CardEditorDialogOnDemand';
import { useI18n } from '@/i18n/I18nProvider';
import {
  cardIdsOfItems,
  groupLearningItems,
  learningItemCardIds,
  type LearningItem,
} from '../items/learningItems';
import { LearningItemPreview } from '../items/previews/LearningItemPreview';
import type { Deck } from '../model';
import { DeckDetailHeader } from './DeckDetailHeader';
import { EmptyDeckState } from './EmptyDeckState';
import { LearningItemList } from './LearningItemList';
import { MoveLearningItemsDialog } from './MoveLearningItemsDialog';
import { StudySession, type StudyMode } from '@/study';
import { useBulkSelection } from './useBulkSelection';
import { useLearningItemBrowser } from './useLearningItemBrowser';

export interface DeckDetailProps {
  deck: Deck;
  /** All decks of the page, in its order: the move targets. */
  decks: readonly Deck[];
  onBack: () => void;
  /** Reloads the page's deck list (card counts follow a move). */
  onDecksChanged: () => Promise<void>;
}

export function DeckDetail({ deck, decks, onBack, onDecksChanged }: DeckDetailProps) {
  const { t } = useI18n();
  const deckCards = useDeckCards(deck.id);
  const { cards, loading, deleting, error, createCard, updateCard, refresh } = deckCards;
  const items = useMemo(() => groupLearningItems(cards), [cards]);
  const browser = useLearningItemBrowser(items);
  const bulk = useBulkSelection(items);
  const [studyMode, setStudyMode] = useState<StudyMode | null>(null);
  const [moveItems, setMoveItems] = useState<LearningItem[]>([]);
  const [moving, setMoving] = useState(false);

  const editor = useCardEditorController({
    createCard,
    updateCard,
    refresh,
    onCardCreated: browser.setSelectedItemId,
  });

  const { selectedItem, filteredItems } = browser;
  const selectedItems = useMemo(
    () => items.filter((item) => bulk.selectedIds.has(item.id)),
    [items, bulk.selectedIds],
  );

  const { deleteCards } = deckCards;
  const { openEdit } = editor;
  // Stable, so that the preview skips rendering while the user types a search.
  const moveSelectedItem = useCallback(() => {
    if (selectedItem) setMoveItems([selectedItem]);
  }, [selectedItem]);
  const editSelectedItem = useCallback(() => {
    if (selectedItem) openEdit(selectedItem.representative);
  }, [openEdit, selectedItem]);
  const deleteSelectedItem = useCallback(async () => {
    if (!selectedItem || !window.confirm(t('decks.confirm.deleteLearningItem'))) return;
    try {
      await deleteCards(learningItemCardIds(selectedItem));
    } catch {
      // The hook shows its error in the banner.
    }
  }, [deleteCards, selectedItem, t]);

  const deleteSelected = async () => {
    if (selectedItems.length === 0) return;
    const question =
      selectedItems.length === 1
        ? t('decks.confirm.deleteOneLearningItem')
        : t('decks.confirm.deleteLearningItems', { count: selectedItems.length });
    if (!window.confirm(question)) return;
    try {
      await deckCards.deleteCards(cardIdsOfItems(selectedItems));
      bulk.stopSelection();
    } catch {
      // The hook shows its error; bulk mode stays as it was.
    }
  };

  const moveToDeck = async (targetDeckId: string) => {
    setMoving(true);
    try {
      await deckCards.moveCards(cardIdsOfItems(moveItems), targetDeckId);
      await onDecksChanged();
      setMoveItems([]);
      bulk.stopSelection();
    } catch {
      // The hook shows its error; the dialog stays open.
    } finally {
      setMoving(false);
    }
  };

  // The session may have edited or deleted cards: the list must not write old text back.
  const endStudy = useCallback(() => {
    setStudyMode(null);
    void refresh();
  }, [refresh]);

  if (studyMode !== null) {
    return <StudySession deck={deck} initialMode={studyMode} onBack={endStudy} />;
  }

  const selectedPosition = selectedItem ? items.indexOf(selectedItem) + 1 : 0;
  return (
    <div className="flex h-full min-h-0 flex-col gap-4">
      <DeckDetailHeader
        deck={deck}
        learningItemCount={items.length}
        cardCount={cards.length}
        loading={loading}
        onBack={onBack}
        onStartStudy={() => setStudyMode('scheduled')}
        onStartPractice={() => setStudyMode('practice')}
        onCreateCard={editor.openCreate}
      />
      {error && (
        <div
          role="alert"
          className="rounded-xl border border-destructive/40 bg-destructive/10 px-4 py-2.5 text-sm text-destructive"
        >
          {error}
        </div>
      )}
      {!loading && items.length > 0 && (
        <div className="flex min-h-0 flex-1 flex-col overflow-hidden rounded-2xl border bg-card xl:flex-row">
          <div className="flex min-h-[320px] flex-col border-b xl:w-[360px] xl:shrink-0 xl:border-r xl:border-b-0">
            <LearningItemList
              items={items}
              filteredItems={filteredItems}
              search={browser.search}
              selectedItemId={browser.selectedItemId}
              bulk={{
                active: bulk.active,
                selectedIds: bulk.selectedIds,
                selectedCount: bulk.selectedCount,
                deleting,
                onStart: bulk.startSelection,
                onCancel: bulk.stopSelection,
                onToggle: bulk.toggleItem,
                onToggleAllVisible: () => bulk.toggleAll(filteredItems.map((item) => item.id)),
                onMove: () => {
                  if (selectedItems.length > 0) setMoveItems(selectedItems);
                },
                onDelete: () => void deleteSelected(),
              }}
              onSearchChange={browser.setSearch}
              onSelect={browser.setSelectedItemId}
              onEditSelected={editSelectedItem}
            />
          </div>
          <div className="min-h-0 min-w-0 flex-1">
            {selectedItem && (
              <LearningItemPreview
                item={selectedItem}
                itemNumber={selectedPosition}
                totalItems={items.length}
                onMove={moveSelectedItem}
                onEdit={editSelectedItem}
                onDelete={deleteSelectedItem}
              />
            )}
          </div>
        </div>
      )}
      {!loading && items.length === 0 && <EmptyDeckState onCreateCard={editor.openCreate} />}
      {moveItems.length > 0 && (
        <MoveLearningItemsDialog
          decks={decks}
          currentDeckId={deck.id}
          itemCount={moveItems.length}
          busy={moving}
          onClose={() => {
            if (!moving) setMoveItems([]);
          }}
          onConfirm={(targetDeckId) => void moveToDeck(targetDeckId)}
        />
      )}
      <CardEditorDialogOnDemand
        open={editor.editorOpen}
        card={editor.editingCard}
        onClose={editor.closeEditor}
        onSave={editor.saveEditor}
      />
    </div>
  );
}

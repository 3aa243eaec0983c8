// One deck of the library: cover, name, counts, actions, and a grip handle to drag it.
import { GripVertical, Pencil, Trash2 } from 'lucide-react';
import { memo, useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import { countText } from '@/i18n/plural';
import { DeckCover } from '../DeckCoverImage';
import type { Deck } from '../model';
import { carries, DECK_DRAG_TYPE, dropPosition, type DropPosition } from './dragTypes';

export interface DeckCardProps {
  deck: Deck;
  index: number;
  dragDisabled: boolean;
  onOpen: (deck: Deck) => void;
  onEdit: (deck: Deck) => void;
  onDelete: (deck: Deck) => void;
  /** The section's area (null: the decks without one), where a deck dropped here goes. */
  areaId: string | null;
  onMoveDeck: (deckId: string, areaId: string | null, index: number) => void;
}

// Memoised: a search keystroke re-renders the library, and a card whose deck, place and
// handlers stayed the same need not render again.
export const DeckCard = memo(function DeckCard({
  deck,
  index,
  dragDisabled,
  onOpen,
  onEdit,
  onDelete,
  areaId,
  onMoveDeck,
}: DeckCardProps) {
  const { t } = useI18n();
  const [dragging, setDragging] = useState(false);
  const [position, setPosition] = useState<DropPosition | null>(null);

  return (
    <article
      data-testid="deck-card"
      data-deck-id={deck.id}
      data-drop-position={position ?? undefined}
      onDragOver={(event) => {
        if (dragDisabled || !carries(event, DECK_DRAG_TYPE)) return;
        event.preventDefault();
        event.stopPropagation();
        event.dataTransfer.dropEffect = 'move';
        setPosition(dropPosition(event));
      }}
      onDragLeave={() => setPosition(null)}
      onDrop={(event) => {
        if (dragDisabled || !carries(event, DECK_DRAG_TYPE)) return;
        event.preventDefault();
        event.stopPropagation();
        const shown = position ?? 'before';
        setPosition(null);
        const droppedId = event.dataTransfer.getData(DECK_DRAG_TYPE);
        if (!droppedId || droppedId === deck.id) return;
        onMoveDeck(droppedId, areaId, index + (shown === 'after' ? 1 : 0));
      }}
      className={cn(
        'relative flex flex-col gap-3 rounded-2xl border bg-card/70 p-4 transition',
        dragging && 'opacity-60',
        position && 'border-brand',
      )}
    >
      {position && (
        <span
          aria-hidden="true"
          className={cn(
            'absolute inset-x-2 h-0.5 rounded bg-brand',
            position === 'before' ? '-top-1.5' : '-bottom-1.5',
          )}
        />
      )}
      <div className="flex items-start gap-3">
        <span
          role="button"
          tabIndex={-1}
          data-testid="deck-grip"
          draggable={!dragDisabled}
          title={t(
            dragDisabled ? 'decks.subjectAreas.dragDisabled' : 'decks.subjectAreas.dragDeck',
          )}
          aria-label={t(
            dragDisabled ? 'decks.subjectAreas.dragDisabled' : 'decks.subjectAreas.dragDeck',
          )}
          onDragStart={(event) => {
            if (dragDisabled) {
              event.preventDefault();
              return;
            }
            event.dataTransfer.setData(DECK_DRAG_TYPE, deck.id);
            event.dataTransfer.effectAllowed = 'move';
            setDragging(true);
          }}
          onDragEnd={() => {
            setDragging(false);
            setPosition(null);
          }}
          className={cn(
            'mt-2 text-muted-foreground',
            dragDisabled ? 'cursor-not-allowed opacity-40' : 'cursor-grab',
          )}
        >
          <GripVertical className="size-4" />
        </span>
        <div className="flex size-12 shrink-0 items-center justify-center overflow-hidden rounded-xl bg-brand/10 text-brand">
          <DeckCover deck={deck} iconClassName="size-5" />
        </div>
        <div className="min-w-0 flex-1">
          <TruncatedText as="h3" text={deck.name} lines={2} className="font-semibold" />
          <p className="text-xs text-muted-foreground">
            {countText(t, 'common.count.card', deck.cardCount)}
          </p>
        </div>
        <Button
          variant="ghost"
          size="icon-sm"
          title={t('decks.library.edit')}
          aria-label={t('decks.library.edit')}
          onClick={() => onEdit(deck)}
        >
          <Pencil />
        </Button>
        <Button
          variant="ghost"
          size="icon-sm"
          title={t('decks.library.delete')}
          aria-label={t('decks.library.delete')}
          onClick={() => onDelete(deck)}
        >
          <Trash2 />
        </Button>
      </div>
      <p className="line-clamp-2 text-sm text-muted-foreground">
        {deck.description || t('decks.noDescription')}
      </p>
      <div className="flex items-center justify-between gap-2">
        <span className="text-xs text-muted-foreground">{t('decks.subjectAreas.local')}</span>
        <Button variant="outline" size="sm" onClick={() => onOpen(deck)}>
          {t('decks.library.open')}
        </Button>
      </div>
    </article>
  );
});

// One collapsible section of the library: a subject area (or the decks without one) with its
// decks; it takes deck drops at its end and, for a real area, area drops before or after it.
import { ChevronDown, ChevronRight, Folder, GripVertical, Pencil, Trash2 } from 'lucide-react';
import { memo, useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { TruncatedText } from '@/components/ui/truncated-text';
import { useI18n } from '@/i18n/I18nProvider';
import { countText } from '@/i18n/plural';
import type { Deck, SubjectArea } from '../model';
import { DeckCard } from './DeckCard';
import { UNGROUPED_KEY } from './libraryView';
import {
  carries,
  DECK_DRAG_TYPE,
  dropPosition,
  SUBJECT_AREA_DRAG_TYPE,
  type DropPosition,
} from './dragTypes';

export interface SubjectAreaSectionProps {
  area: SubjectArea | null;
  areaIndex: number;
  decks: Deck[];
  collapsed: boolean;
  forceOpen: boolean;
  dragDisabled: boolean;
  /** Called with the section's collapse key: the area's id, or UNGROUPED_KEY. */
  onToggle: (key: string) => void;
  onOpenDeck: (deck: Deck) => void;
  onEditDeck: (deck: Deck) => void;
  onDeleteDeck: (deck: Deck) => void;
  onEditArea: (area: SubjectArea) => void;
  onDeleteArea: (area: SubjectArea) => void;
  onMoveDeck: (deckId: string, areaId: string | null, index: number) => void;
  onMoveArea: (areaId: string, index: number) => void;
}

function Section({
  area,
  areaIndex,
  decks,
  collapsed,
  forceOpen,
  dragDisabled,
  onToggle,
  onOpenDeck,
  onEditDeck,
  onDeleteDeck,
  onEditArea,
  onDeleteArea,
  onMoveDeck,
  onMoveArea,
}: SubjectAreaSectionProps) {
  const { t } = useI18n();
  const [deckOver, setDeckOver] = useState(false);
  const [areaPosition, setAreaPosition] = useState<DropPosition | null>(null);
  const open = forceOpen || !collapsed;
  const areaId = area?.id ?? null;
  const cardsText = countText(
    t,
    'common.count.card',
    decks.reduce((sum, deck) => sum + deck.cardCount, 0),
  );
  const title = area?.name ?? t('decks.subjectAreas.none');

  return (
    <section
      data-testid="subject-area-section"
      aria-label={title}
      data-deck-over={deckOver || undefined}
      data-drop-position={areaPosition ?? undefined}
      onDragOver={(event) => {
        if (dragDisabled) return;
        if (area && carries(event, SUBJECT_AREA_DRAG_TYPE)) {
          event.preventDefault();
          event.dataTransfer.dropEffect = 'move';
          setDeckOver(false);
          setAreaPosition(dropPosition(event));
        } else if (carries(event, DECK_DRAG_TYPE)) {
          event.preventDefault();
          event.dataTransfer.dropEffect = 'move';
          setDeckOver(true);
          setAreaPosition(null);
        }
      }}
      onDragLeave={() => {
        setDeckOver(false);
        setAreaPosition(null);
      }}
      onDrop={(event) => {
        if (dragDisabled) return;
        const droppedArea = event.dataTransfer.getData(SUBJECT_AREA_DRAG_TYPE);
        if (area && droppedArea) {
          event.preventDefault();
          const shown = areaPosition;
          setAreaPosition(null);
          if (droppedArea !== area.id) {
            onMoveArea(droppedArea, areaIndex + (shown === 'after' ? 1 : 0));
          }
          return;
        }
        const droppedDeck = event.dataTransfer.getData(DECK_DRAG_TYPE);
        if (droppedDeck) {
          event.preventDefault();
          setDeckOver(false);
          onMoveDeck(droppedDeck, areaId, decks.length);
        }
      }}
      className={cn(
        'relative rounded-2xl border bg-card/40 transition',
        deckOver && 'border-brand bg-brand/5 ring-2 ring-brand/30',
      )}
    >
      {areaPosition && (
        <span
          aria-hidden="true"
          className={cn(
            'absolute inset-x-2 h-0.5 rounded bg-brand',
            areaPosition === 'before' ? '-top-1' : '-bottom-1',
          )}
        />
      )}
      <header className="flex items-center gap-2 px-3 py-2.5">
        {area ? (
          <span
            role="button"
            tabIndex={-1}
            data-testid="area-grip"
            draggable={!dragDisabled}
            title={t(
              dragDisabled ? 'decks.subjectAreas.dragDisabled' : 'decks.subjectAreas.dragArea',
            )}
            onDragStart={(event) => {
              if (dragDisabled) {
                event.preventDefault();
                return;
              }
              event.dataTransfer.setData(SUBJECT_AREA_DRAG_TYPE, area.id);
              event.dataTransfer.effectAllowed = 'move';
            }}
            className={cn(
              'text-muted-foreground',
              dragDisabled ? 'cursor-not-allowed opacity-40' : 'cursor-grab',
            )}
          >
            <GripVertical className="size-4" />
          </span>
        ) : (
          <span aria-hidden="true" className="w-4" />
        )}
        <button
          type="button"
          aria-expanded={open}
          aria-label={title}
          onClick={() => onToggle(areaId ?? UNGROUPED_KEY)}
          className="flex min-w-0 flex-1 items-center gap-2 text-left"
        >
          {open ? <ChevronDown className="size-4" /> : <ChevronRight className="size-4" />}
          <Folder className="size-4 text-brand" />
          <TruncatedText text={title} className="font-semibold" />
          <span className="shrink-0 text-xs text-muted-foreground">
            {decks.length === 1
              ? t('decks.subjectAreas.summaryOne', { cards: cardsText })
              : t('decks.subjectAreas.summaryMany', { decks: decks.length, cards: cardsText })}
          </span>
        </button>
        {area && (
          <>
            <Button
              variant="ghost"
              size="icon-sm"
              title={t('decks.subjectAreas.rename')}
              aria-label={t('decks.subjectAreas.rename')}
              onClick={() => onEditArea(area)}
            >
              <Pencil />
            </Button>
            <Button
              variant="ghost"
              size="icon-sm"
              title={t('decks.subjectAreas.delete')}
              aria-label={t('decks.subjectAreas.delete')}
              onClick={() => onDeleteArea(area)}
            >
              <Trash2 />
            </Button>
          </>
        )}
      </header>
      {open && (
        <div className="px-3 pb-3">
          {decks.length === 0 ? (
            <div className="rounded-xl border border-dashed p-4 text-center text-sm text-muted-foreground">
              {t('decks.subjectAreas.empty')}
            </div>
          ) : (
            // As many columns as the page has room for cards whose names fit a word to a line:
            // the sidebar and the right panel leave a 1280-pixel window room for one.
            <div className="grid grid-cols-[repeat(auto-fill,minmax(min(100%,24rem),1fr))] gap-3">
              {decks.map((deck, index) => (
                <DeckCard
                  key={deck.id}
                  deck={deck}
                  index={index}
                  dragDisabled={dragDisabled}
                  onOpen={onOpenDeck}
                  onEdit={onEditDeck}
                  onDelete={onDeleteDeck}
                  areaId={areaId}
                  onMoveDeck={onMoveDeck}
                />
              ))}
            </div>
          )}
        </div>
      )}
    </section>
  );
}

const sameDecks = (a: readonly Deck[], b: readonly Deck[]) =>
  a === b || (a.length === b.length && a.every((deck, index) => deck === b[index]));

// Memoised: every search keystroke builds the sections' lists anew, mostly with the same decks
// in them; a section whose decks and state stayed the same need not render again.
export const SubjectAreaSection = memo(Section, (previous, next) =>
  (Object.keys(next) as (keyof SubjectAreaSectionProps)[]).every((key) =>
    key === 'decks' ? sameDecks(previous.decks, next.decks) : previous[key] === next[key],
  ),
);

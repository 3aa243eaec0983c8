// The deck library: search, and one collapsible section per subject area plus the decks
// without area. Every area starts collapsed, also one created later.
import { Layers, Plus, Search } from 'lucide-react';
import { useCallback, useDeferredValue, useMemo, useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck, SubjectArea } from '../model';
import {
  buildLibraryView,
  type LibraryView,
  searchQuery,
  shownDeckCount,
  UNGROUPED_KEY,
} from './libraryView';
import { SubjectAreaSection } from './SubjectAreaSection';

export interface DeckLibraryProps {
  decks: Deck[];
  subjectAreas: SubjectArea[];
  loading: boolean;
  onCreate: () => void;
  onOpen: (deck: Deck) => void;
  onEdit: (deck: Deck) => void;
  onDelete: (deck: Deck) => void;
  onEditSubjectArea: (area: SubjectArea) => void;
  onDeleteSubjectArea: (area: SubjectArea) => void;
  onMoveDeck: (deckId: string, subjectAreaId: string | null, index: number) => void;
  onMoveSubjectArea: (areaId: string, index: number) => void;
}

/** Deck cards that render with the field in one frame; more wait for a deferred render. */
const CARDS_IN_ONE_FRAME = 8;

interface SearchResults {
  search: string;
  query: string;
  view: LibraryView;
}

function resultsOf(
  search: string,
  decks: readonly Deck[],
  areas: readonly SubjectArea[],
  locale: string,
  ungroupedLabel: string,
): SearchResults {
  const query = searchQuery(search, locale);
  return { search, query, view: buildLibraryView(decks, areas, query, locale, ungroupedLabel) };
}

interface CollapseState {
  areas: SubjectArea[] | null;
  seen: ReadonlySet<string>;
  collapsed: ReadonlySet<string>;
}

export function DeckLibrary(props: DeckLibraryProps) {
  const { decks, subjectAreas, loading, onCreate } = props;
  const { t, locale } = useI18n();
  const [search, setSearch] = useState('');
  const [collapse, setCollapse] = useState<CollapseState>({
    areas: null,
    seen: new Set(),
    collapsed: new Set([UNGROUPED_KEY]),
  });
  if (collapse.areas !== subjectAreas) {
    const fresh = subjectAreas.filter((area) => !collapse.seen.has(area.id)).map((a) => a.id);
    setCollapse({
      areas: subjectAreas,
      seen: new Set([...collapse.seen, ...fresh]),
      collapsed: fresh.length ? new Set([...collapse.collapsed, ...fresh]) : collapse.collapsed,
    });
  }

  // A key whose results would open many more deck cards than are shown (the first key, which
  // opens every section) keeps the earlier results for a frame, so that the field is painted at
  // once; its own follow in a deferred render. Any other key shows its results in that frame.
  const deferredSearch = useDeferredValue(search);
  const ungroupedLabel = t('decks.subjectAreas.none');
  const typed = useMemo(
    () => resultsOf(search, decks, subjectAreas, locale, ungroupedLabel),
    [search, decks, subjectAreas, locale, ungroupedLabel],
  );
  const deferred = useMemo(
    () =>
      deferredSearch === typed.search
        ? typed
        : resultsOf(deferredSearch, decks, subjectAreas, locale, ungroupedLabel),
    [typed, deferredSearch, decks, subjectAreas, locale, ungroupedLabel],
  );
  const cardsOf = (candidate: SearchResults) =>
    shownDeckCount(candidate.view, candidate.query !== '', collapse.collapsed);
  const shown = cardsOf(typed) > cardsOf(deferred) + CARDS_IN_ONE_FRAME ? deferred : typed;
  const { query, view } = shown;

  const toggle = useCallback(
    (key: string) =>
      setCollapse((current) => {
        const collapsed = new Set(current.collapsed);
        if (collapsed.has(key)) collapsed.delete(key);
        else collapsed.add(key);
        return { ...current, collapsed };
      }),
    [],
  );

  if (loading) {
    return <p className="text-sm text-muted-foreground">{t('decks.library.loading')}</p>;
  }
  if (decks.length === 0 && subjectAreas.length === 0) {
    return (
      <div className="flex flex-col items-center gap-3 rounded-2xl border border-dashed p-10 text-center">
        <Layers className="size-8 text-muted-foreground" />
        <h3 className="text-lg font-semibold">{t('decks.library.empty')}</h3>
        <Button onClick={onCreate}>
          <Plus />
          {t('decks.library.createFirst')}
        </Button>
      </div>
    );
  }

  // The hint and the drag lock follow the field at once; the sections open with their results.
  const searching = typed.query !== '';
  const openAll = query !== '';
  let areaIndex = 0;
  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-1.5">
        <div className="flex items-center gap-3">
          <label className="relative flex-1">
            <Search className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground" />
            <input
              type="search"
              value={search}
              placeholder={t('decks.subjectAreas.search')}
              onChange={(event) => setSearch(event.target.value)}
              className="w-full rounded-xl border bg-background/55 py-2 pr-3 pl-9 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30"
            />
          </label>
          <span className="shrink-0 text-sm text-muted-foreground">
            {decks.length === 1
              ? t('decks.subjectAreas.deckCountOne')
              : t('decks.subjectAreas.deckCountMany', { count: decks.length })}
          </span>
        </div>
        {searching && (
          <p className="text-xs text-muted-foreground">{t('decks.subjectAreas.searchDragHint')}</p>
        )}
      </div>
      {/* Busy while the results still show an earlier search than the field. */}
      <div className="flex flex-col gap-4" aria-busy={shown.search !== search || undefined}>
        {view.sections.map((section) => {
          const key = section.area?.id ?? UNGROUPED_KEY;
          // Drag and drop works only without a query, when every area section shows.
          const index = section.area ? areaIndex++ : -1;
          return (
            <SubjectAreaSection
              key={key}
              area={section.area}
              areaIndex={index}
              decks={section.decks}
              collapsed={collapse.collapsed.has(key)}
              forceOpen={openAll}
              dragDisabled={searching}
              onToggle={toggle}
              onOpenDeck={props.onOpen}
              onEditDeck={props.onEdit}
              onDeleteDeck={props.onDelete}
              onEditArea={props.onEditSubjectArea}
              onDeleteArea={props.onDeleteSubjectArea}
              onMoveDeck={props.onMoveDeck}
              onMoveArea={props.onMoveSubjectArea}
            />
          );
        })}
        {view.noResults && (
          <div className="rounded-xl border border-dashed p-4 text-center text-sm text-muted-foreground">
            {t('decks.subjectAreas.noResults')}
          </div>
        )}
      </div>
    </div>
  );
}

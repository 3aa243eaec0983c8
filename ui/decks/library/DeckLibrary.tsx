// The deck library: search, and one collapsible section per subject area plus the decks
// without area. Every area starts collapsed, also one created later.
import { Layers, Plus, Search } from 'lucide-react';
import { useCallback, useDeferredValue, useMemo, useState } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import type { Deck, SubjectArea } from '../model';
import { buildLibraryView, searchQuery, UNGROUPED_KEY } from './libraryView';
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

  // The field shows each key at once; the results follow in a render React may interrupt when
  // the next key comes, so that typing never waits for the sections.
  const shownSearch = useDeferredValue(search);
  const query = searchQuery(shownSearch, locale);
  const ungroupedLabel = t('decks.subjectAreas.none');
  const view = useMemo(
    () => buildLibraryView(decks, subjectAreas, query, locale, ungroupedLabel),
    [decks, subjectAreas, query, locale, ungroupedLabel],
  );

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

  const searching = query !== '';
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
      <div className="flex flex-col gap-4" aria-busy={shownSearch !== search || undefined}>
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
              forceOpen={searching}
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

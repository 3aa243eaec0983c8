import { BookOpen, Play, Search, Zap, type LucideIcon } from 'lucide-react';
import { useId, useMemo, useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { TruncatedText } from '@/components/ui/truncated-text';
import type { SubjectArea } from '@/decks/model';
import { useI18n } from '@/i18n/I18nProvider';
import { countText, pluralKey } from '@/i18n/plural';
import type { DeckSummary } from '@/overview/learningOverview';
import type { LearningHubPreferences } from './hubPreferences';
import {
  areaFigures,
  buildLearningAreas,
  buildSessionStart,
  findCurrentArea,
  selectedDeckIdsOfArea,
  withAreaSelection,
  type LearningSessionStart,
} from './learningAreas';
import type { StudyMode } from '@/study/useReviewSession';

export interface LearningHubProps {
  decks: readonly DeckSummary[];
  subjects: readonly SubjectArea[];
  preferences: LearningHubPreferences;
  onUpdatePreferences: (preferences: LearningHubPreferences) => void;
  onStart: (start: LearningSessionStart) => void;
}

/** Choosing a subject area, its decks and the mode, and starting a session over them. */
export function LearningHub({
  decks,
  subjects,
  preferences,
  onUpdatePreferences,
  onStart,
}: LearningHubProps) {
  const { t, locale } = useI18n();
  const [search, setSearch] = useState('');
  const [mode, setMode] = useState<StudyMode>('scheduled');
  const ids = { subject: useId(), search: useId() };

  const areas = useMemo(
    () => buildLearningAreas(subjects, decks, t('learning.hub.ungrouped')),
    [subjects, decks, t],
  );
  const area = findCurrentArea(areas, preferences.lastAreaKey);

  const header = (
    <header className="flex flex-col gap-1">
      <h2 className="text-2xl font-semibold tracking-tight">{t('learning.page.title')}</h2>
      <p className="text-sm text-muted-foreground">{t('learning.hub.subtitle')}</p>
    </header>
  );

  if (!area) {
    return (
      <div className="mx-auto flex max-w-4xl flex-col gap-6">
        {header}
        <div className="flex flex-col items-center gap-3 rounded-3xl border border-dashed p-10 text-center">
          <BookOpen className="size-8 text-muted-foreground" aria-hidden="true" />
          <p className="font-medium">{t('learning.decks.empty')}</p>
          <p className="text-sm text-muted-foreground">{t('learning.decks.emptyHint')}</p>
        </div>
      </div>
    );
  }

  const selectedIds = selectedDeckIdsOfArea(area, preferences);
  const selected = new Set(selectedIds);
  const figures = areaFigures(area, selectedIds);
  const start = buildSessionStart(area, selectedIds, mode);
  const query = search.toLocaleLowerCase(locale);
  const visibleDecks = area.decks.filter((deck) =>
    deck.name.toLocaleLowerCase(locale).includes(query),
  );

  const storeSelection = (deckIds: string[]) =>
    onUpdatePreferences(withAreaSelection(preferences, area.key, deckIds));
  const toggleDeck = (deckId: string) =>
    storeSelection(
      selected.has(deckId) ? selectedIds.filter((id) => id !== deckId) : [...selectedIds, deckId],
    );
  const chooseArea = (key: string) => {
    setSearch('');
    onUpdatePreferences({ ...preferences, lastAreaKey: key });
  };

  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-6">
      {header}

      <section className="flex flex-col gap-2 rounded-3xl border bg-card/70 p-5">
        <label htmlFor={ids.subject} className="font-semibold">
          {t('learning.hub.subject')}
        </label>
        <select
          id={ids.subject}
          value={area.key}
          onChange={(event) => chooseArea(event.target.value)}
          className="h-9 rounded-lg border bg-background/55 px-2.5 text-sm outline-none focus-visible:ring-3 focus-visible:ring-ring/30"
        >
          {areas.map((option) => (
            <option key={option.key} value={option.key}>
              {`${option.name} (${option.decks.length})`}
            </option>
          ))}
        </select>
        <p className="text-sm text-muted-foreground">{t('learning.hub.subjectHint')}</p>
      </section>

      <section className="flex flex-col gap-3 rounded-3xl border bg-card/70 p-5">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <div>
            <h2 className="font-semibold">{t('learning.hub.decks')}</h2>
            <p className="text-sm text-muted-foreground">
              {t(pluralKey('learning.hub.selected', area.decks.length), {
                count: selectedIds.length,
                total: area.decks.length,
              })}
            </p>
          </div>
          <div className="flex gap-2">
            <Button
              variant="outline"
              size="sm"
              onClick={() => storeSelection(area.decks.map((deck) => deck.id))}
            >
              {t('learning.hub.selectAll')}
            </Button>
            <Button variant="ghost" size="sm" onClick={() => storeSelection([])}>
              {t('learning.hub.selectNone')}
            </Button>
          </div>
        </div>
        <div className="relative">
          <Search
            className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-muted-foreground"
            aria-hidden="true"
          />
          <input
            id={ids.search}
            type="search"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder={t('learning.hub.search')}
            aria-label={t('learning.hub.search')}
            className="h-9 w-full rounded-lg border bg-background/55 pr-2.5 pl-8 text-sm outline-none focus-visible:ring-3 focus-visible:ring-ring/30"
          />
        </div>
        <ul className="flex max-h-72 flex-col gap-1 overflow-y-auto">
          {visibleDecks.map((deck) => (
            <li key={deck.id}>
              <label className="flex cursor-pointer items-center gap-3 rounded-xl px-3 py-2 hover:bg-muted/60">
                <input
                  type="checkbox"
                  checked={selected.has(deck.id)}
                  onChange={() => toggleDeck(deck.id)}
                  className="size-4 accent-brand"
                />
                <TruncatedText text={deck.name} className="flex-1" />
                <span className="shrink-0 text-xs text-muted-foreground">
                  {`${deck.dueCount} ${t('common.due')}`}
                </span>
              </label>
            </li>
          ))}
        </ul>
        {visibleDecks.length === 0 && (
          <p className="text-sm text-muted-foreground">{t('learning.hub.noResults')}</p>
        )}
      </section>

      <section className="flex flex-col gap-3 rounded-3xl border bg-card/70 p-5">
        <h2 className="font-semibold">{t('learning.hub.mode')}</h2>
        <div className="grid gap-3 sm:grid-cols-2">
          <ModeButton
            icon={BookOpen}
            label={t('reviewSession.mode.scheduled')}
            hint={t('learning.hub.fsrsHint')}
            pressed={mode === 'scheduled'}
            onClick={() => setMode('scheduled')}
          />
          <ModeButton
            icon={Zap}
            label={t('reviewSession.mode.practice')}
            hint={t('learning.hub.practiceHint')}
            pressed={mode === 'practice'}
            onClick={() => setMode('practice')}
          />
        </div>
      </section>

      <section className="flex flex-col gap-2 rounded-3xl border bg-card/70 p-5">
        <div className="flex flex-wrap items-center justify-between gap-4">
          <p className="text-sm text-muted-foreground">
            {figures.decks === 1
              ? t('learning.hub.summaryOne', {
                  cards: countText(t, 'common.count.card', figures.cards),
                  due: figures.due,
                })
              : t('learning.hub.summaryMany', {
                  decks: figures.decks,
                  cards: countText(t, 'common.count.card', figures.cards),
                  due: figures.due,
                })}
          </p>
          <Button size="lg" disabled={!start} onClick={() => start && onStart(start)}>
            <Play data-icon="inline-start" aria-hidden="true" />
            {mode === 'scheduled' ? t('learning.hub.startFsrs') : t('learning.hub.startPractice')}
          </Button>
        </div>
        {figures.decks > 0 && mode === 'scheduled' && figures.due === 0 && (
          <p className="text-sm text-muted-foreground">{t('learning.hub.noDue')}</p>
        )}
      </section>
    </div>
  );
}

function ModeButton({
  icon: Icon,
  label,
  hint,
  pressed,
  onClick,
}: {
  icon: LucideIcon;
  label: string;
  hint: string;
  pressed: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={pressed}
      onClick={onClick}
      className={cn(
        'flex items-start gap-3 rounded-2xl border p-4 text-left transition',
        'focus-visible:ring-3 focus-visible:ring-ring/40 focus-visible:outline-none',
        pressed ? 'border-brand/60 bg-brand/10' : 'hover:bg-muted/60',
      )}
    >
      <Icon className={cn('mt-0.5 size-5', pressed && 'text-brand')} aria-hidden="true" />
      <span>
        <span className="block font-medium">{label}</span>
        <span className="block text-sm text-muted-foreground">{hint}</span>
      </span>
    </button>
  );
}

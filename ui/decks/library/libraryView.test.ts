import { describe, expect, it } from 'vitest';
import type { Deck, SubjectArea } from '../model';
import { buildLibraryView, searchQuery, shownDeckCount, UNGROUPED_KEY } from './libraryView';

const area = (
  id: string,
  name: string,
  sortOrder: number,
  createdAt = '2026-01-01',
): SubjectArea => ({
  id,
  name,
  sortOrder,
  createdAt,
});

const deck = (
  name: string,
  subjectAreaId: string | null,
  sortOrder: number,
  createdAt = '2026-01-01',
  description = '',
): Deck => ({
  id: name,
  name,
  description,
  cardCount: 1,
  createdAt,
  subjectAreaId,
  sortOrder,
  coverPath: null,
  coverMimeType: null,
  coverOriginalName: null,
});

const AREAS = [area('b', 'Biologie', 1), area('s', 'Sprachen', 0), area('t', 'Tie', 0, '2026-02')];
const DECKS = [
  deck('Zellen', 'b', 0, '2026-01-01', 'Mitose und Meiose'),
  deck('Ökologie', 'b', 0, '2026-03-01'),
  deck('Spanisch', 's', 0),
  deck('Lose', null, 0),
  // Its area was deleted while a dialog still held it.
  deck('Verwaist', 'gone', 0, '2026-01-02'),
];

const shown = (query: string) =>
  buildLibraryView(DECKS, AREAS, searchQuery(query, 'de-DE'), 'de-DE', 'Ohne Fachgebiet');

describe('library view', () => {
  it.each([
    {
      query: '',
      sections: [
        'Sprachen: Spanisch',
        'Tie: ',
        'Biologie: Ökologie, Zellen',
        'Ohne Fachgebiet: Verwaist, Lose',
      ],
      noResults: false,
    },
    // Trimmed and lower-cased in the locale; the description matches too.
    { query: '  MEIOSE ', sections: ['Biologie: Zellen'], noResults: false },
    // An area's name lists all of its decks.
    { query: 'bio', sections: ['Biologie: Ökologie, Zellen'], noResults: false },
    // The label of the ungrouped section shows it, but only with matching decks.
    { query: 'fachgebiet', sections: ['Ohne Fachgebiet: '], noResults: true },
    { query: 'verwaist', sections: ['Ohne Fachgebiet: Verwaist'], noResults: false },
    { query: 'nichts', sections: [], noResults: true },
  ])('query "$query"', ({ query, sections, noResults }) => {
    const view = shown(query);
    expect(
      view.sections.map(
        (s) => `${s.area?.name ?? 'Ohne Fachgebiet'}: ${s.decks.map((d) => d.name).join(', ')}`,
      ),
    ).toEqual(sections);
    expect(view.noResults).toBe(noResults);
  });

  // The library defers a key's results by this count; a wrong one would hold results back or
  // make the field wait for them.
  it.each([
    { query: '', collapsed: [], count: 5 },
    { query: '', collapsed: ['b', UNGROUPED_KEY], count: 1 },
    { query: '', collapsed: ['s', 't', 'b', UNGROUPED_KEY], count: 0 },
    // A search opens every section it shows.
    { query: 'bio', collapsed: ['b'], count: 2 },
    { query: 'nichts', collapsed: [], count: 0 },
  ])(
    'counts $count cards shown for "$query" with $collapsed collapsed',
    ({ query, collapsed, count }) => {
      expect(shownDeckCount(shown(query), query !== '', new Set(collapsed))).toBe(count);
    },
  );
});

import { describe, expect, it } from 'vitest';
import type { NoteCard } from '@/cards';
import {
  cardIdsOfItems,
  groupLearningItems,
  learningItemSearchText,
  sortCardsByClozeNumber,
} from './learningItems';

let counter = 0;
function card(fields: Partial<NoteCard>): NoteCard {
  counter += 1;
  return {
    id: `card-${counter}`,
    deckId: 'deck',
    noteId: null,
    type: 'basic',
    templateKey: 'basic',
    noteContent: null,
    front: '',
    back: '',
    createdAt: '2026-01-01T00:00:00.000Z',
    frontMedia: [],
    backMedia: [],
    ...fields,
  };
}

describe('groupLearningItems', () => {
  it('makes one item per note, keyed apart from card ids, newest note first', () => {
    const c1 = card({ noteId: 'n1', type: 'cloze', templateKey: 'cloze:c1', createdAt: 'T1' });
    const lone = card({ noteId: null, createdAt: 'T2' });
    const empty = card({ noteId: '', createdAt: 'T3' });
    const c2 = card({ noteId: 'n1', type: 'cloze', templateKey: 'cloze:c2', createdAt: 'T1' });
    // A note that later got another card keeps its place: its time is its oldest card's.
    const later = card({ noteId: 'n1', type: 'cloze', templateKey: 'cloze:c3', createdAt: 'T9' });
    const items = groupLearningItems([c1, lone, empty, c2, later]);
    expect(items.map((item) => item.id)).toEqual([
      `card:${empty.id}`,
      `card:${lone.id}`,
      'note:n1',
    ]);
    const cloze = items[2];
    expect(cloze.cards).toEqual([c1, c2, later]);
    expect(cloze.representative).toBe(c1);
    expect(cloze).toMatchObject({ noteId: 'n1', type: 'cloze', createdAt: 'T1' });
  });

  it('keeps equal times in order of first appearance', () => {
    const a = card({ noteId: 'a', createdAt: 'T' });
    const b = card({ noteId: 'b', createdAt: 'T' });
    const c = card({ noteId: 'c', createdAt: 'T' });
    expect(groupLearningItems([a, b, c]).map((item) => item.noteId)).toEqual(['a', 'b', 'c']);
  });

  it('gives the card ids of several items once each, in order', () => {
    const a = card({ noteId: 'a' });
    const b = card({ noteId: 'a' });
    const items = groupLearningItems([a, b]);
    expect(cardIdsOfItems([items[0], items[0]])).toEqual([a.id, b.id]);
  });
});

describe('learningItemSearchText', () => {
  const itemOf = (...cards: NoteCard[]) => groupLearningItems(cards)[0];
  it.each([
    [
      'cloze text',
      card({ type: 'cloze', noteContent: { text: 'Die {{c1::Seine}}' }, front: 'F' }),
      'Die {{c1::Seine}}',
    ],
    [
      'cloze without text: the front',
      card({ type: 'cloze', noteContent: { text: 3 }, front: 'F' }),
      'F',
    ],
    [
      'occlusion prompt and labels, empty parts dropped',
      card({
        type: 'image-occlusion',
        noteContent: {
          prompt: 'Herz',
          masks: [{ label: 'Aorta' }, { label: '' }, { x: 1 }, { label: 'Vene' }],
        },
      }),
      'Herz Aorta Vene',
    ],
    ['occlusion without prompt or masks', card({ type: 'image-occlusion', noteContent: {} }), ''],
    ['occlusion without content: the front', card({ type: 'image-occlusion', front: 'F' }), 'F'],
    [
      'any other type: the front',
      card({ type: 'reverse', noteContent: { sideA: 'A' }, front: 'F' }),
      'F',
    ],
  ])('%s', (_name, input, expected) => {
    expect(learningItemSearchText(itemOf(input))).toBe(expected);
  });
});

describe('sortCardsByClozeNumber', () => {
  it('orders by gap number, cards without one last and stable', () => {
    const keys = ['cloze:c10', 'basic', 'cloze:c2', 'cloze:c01', 'cloze:c1'];
    const cards = keys.map((templateKey) => card({ noteId: 'n', type: 'cloze', templateKey }));
    const [item] = groupLearningItems(cards);
    expect(sortCardsByClozeNumber(item).map((c) => c.templateKey)).toEqual([
      'cloze:c1',
      'cloze:c2',
      'cloze:c10',
      'basic',
      'cloze:c01',
    ]);
  });
});

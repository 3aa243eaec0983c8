// A deck's cards as learning items: one item per note with all of its cards, newest note first.
import {
  assertNever,
  isRecord,
  parseClozeTemplateKey,
  type NoteCard,
  type NoteType,
} from '@/cards';
import { siblingKey } from '@/study';

export interface LearningItem {
  /** The sibling key the item's cards share ("note:…" or "card:…"); never a card id. */
  id: string;
  noteId: string | null;
  type: NoteType;
  createdAt: string;
  /** In the order of the card list (oldest first). */
  cards: NoteCard[];
  /** The item's first card. */
  representative: NoteCard;
}

/**
 * Groups the cards (oldest first) by sibling key in order of first appearance, then sorts the
 * items newest first by the creation time of their oldest card; equal times keep their order.
 */
export function groupLearningItems(cards: readonly NoteCard[]): LearningItem[] {
  // Looked up by the ids the cards carry (apart for cards with and without a note) rather than by
  // a sibling key made for each card: a deck has tens of thousands.
  const byNote = new Map<string, NoteCard[]>();
  const byCard = new Map<string, NoteCard[]>();
  const groups: NoteCard[][] = [];
  for (const card of cards) {
    const lookup = card.noteId ? byNote : byCard;
    const key = card.noteId || card.id;
    let group = lookup.get(key);
    if (!group) {
      group = [];
      lookup.set(key, group);
      groups.push(group);
    }
    group.push(card);
  }
  const items = groups.map((group): LearningItem => {
    const representative = group[0];
    return {
      id: siblingKey(representative),
      noteId: representative.noteId,
      type: representative.type,
      createdAt: representative.createdAt,
      cards: group,
      representative,
    };
  });
  return newestFirst(items);
}

/** A stable sort by creation time, descending; linear for the usual oldest-first card list. */
function newestFirst(items: LearningItem[]): LearningItem[] {
  const ascending = items.every(
    (item, index) => index === 0 || items[index - 1].createdAt <= item.createdAt,
  );
  if (!ascending) {
    // Array.prototype.sort is stable.
    return items.sort((a, b) =>
      a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0,
    );
  }
  // Reversed run by run, so that items of equal time keep their order.
  const sorted: LearningItem[] = [];
  let end = items.length;
  while (end > 0) {
    let start = end - 1;
    while (start > 0 && items[start - 1].createdAt === items[end - 1].createdAt) start -= 1;
    for (let index = start; index < end; index += 1) sorted.push(items[index]);
    end = start;
  }
  return sorted;
}

export function learningItemCardIds(item: LearningItem): string[] {
  return item.cards.map((card) => card.id);
}

/** The card ids of several items, duplicates dropped, first occurrence kept. */
export function cardIdsOfItems(items: readonly LearningItem[]): string[] {
  return [...new Set(items.flatMap(learningItemCardIds))];
}

/** The item's main text: the cloze text, the occlusion prompt and labels, or the first front. */
export function learningItemSearchText(item: LearningItem): string {
  const content = item.representative.noteContent;
  const front = item.representative.front;
  switch (item.type) {
    case 'cloze':
      return isRecord(content) && typeof content.text === 'string' ? content.text : front;
    case 'image-occlusion': {
      if (!isRecord(content)) return front;
      const prompt = typeof content.prompt === 'string' ? content.prompt : '';
      const labels = Array.isArray(content.masks)
        ? content.masks.map((mask: unknown) =>
            isRecord(mask) && typeof mask.label === 'string' ? mask.label : '',
          )
        : [];
      return [prompt, ...labels].filter((part) => part !== '').join(' ');
    }
    case 'basic':
    case 'typed-recall':
    case 'reverse':
    case 'multiple-choice':
      return front;
    default:
      return assertNever(item.type);
  }
}

export function itemHasImages(item: LearningItem): boolean {
  return item.cards.some((card) => card.frontMedia.length > 0 || card.backMedia.length > 0);
}

/** The item's cards by cloze number; cards without one go last, in their order. */
export function sortCardsByClozeNumber(item: LearningItem): NoteCard[] {
  const rank = (card: NoteCard) => parseClozeTemplateKey(card.templateKey) ?? Infinity;
  return [...item.cards].sort((a, b) => {
    const difference = rank(a) - rank(b);
    return Number.isNaN(difference) ? 0 : difference;
  });
}

// Cards made from one note share a sibling key; a card without a note is its own sibling.

export function siblingKey(card: { id: string; noteId: string | null }): string {
  return card.noteId ? `note:${card.noteId}` : `card:${card.id}`;
}

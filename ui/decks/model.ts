// Decks and subject areas as the screens see them, and what creating or editing one takes.

export interface Deck {
  id: string;
  name: string;
  description: string;
  cardCount: number;
  createdAt: string;
  subjectAreaId: string | null;
  sortOrder: number;
  coverPath: string | null;
  coverMimeType: string | null;
  coverOriginalName: string | null;
}

export interface SubjectArea {
  id: string;
  name: string;
  sortOrder: number;
  createdAt: string;
}

export interface CreateDeckInput {
  name: string;
  description: string;
  /** Missing: no subject area. */
  subjectAreaId?: string | null;
}

export interface UpdateDeckInput {
  name: string;
  description: string;
  /** Missing: keep the current area; null: no subject area. */
  subjectAreaId?: string | null;
}

/** Drag data types of a dragged deck and a dragged subject area; each carries the id. */
export const DECK_DRAG_TYPE = 'application/x-korvan-deck-id';
export const SUBJECT_AREA_DRAG_TYPE = 'application/x-korvan-subject-area-id';

import type { CardMedia } from '../cardRepository';

/** The display fields of a card, as a deck's card list and a study session both carry them. */
export interface DisplayCard {
  id: string;
  /** The note type; a type without a view shows the unsupported panel. */
  type: string;
  templateKey: string;
  /** Parsed, not normalised: any JSON value, or null. */
  noteContent: unknown;
  front: string;
  back: string;
  frontMedia: readonly CardMedia[];
  backMedia: readonly CardMedia[];
}

export interface CardViewProps {
  card: DisplayCard;
  /** The answer state; false shows the question. */
  revealed: boolean;
}

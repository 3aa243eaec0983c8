// The six note types, the shape every card variant takes on its way to the backend, and the
// small helpers the content readers share. Stored content is untrusted (the backend stores it
// unread), so the readers only ever look at it through these guards. The list of the types'
// names is the collection's (data/noteTypeNames.ts), as the schema's CHECK is written from it.
import { CARD_TYPES, type NoteType } from '@/data/noteTypeNames';

export { CARD_TYPES, type NoteType };

export const DEFAULT_CARD_TYPE: NoteType = 'basic';

/**
 * Whether a CSV file carries notes of each type (its `type` column names them); the other types
 * stay out of CSV files, which hold two sides per row.
 */
const IN_CSV_FILES = Object.freeze({
  basic: true,
  'typed-recall': true,
  cloze: false,
  'image-occlusion': false,
  reverse: false,
  'multiple-choice': false,
} satisfies Record<NoteType, boolean>);

/** The note types a CSV file carries, in the order of CARD_TYPES. */
export const CSV_NOTE_TYPES: readonly NoteType[] = Object.freeze(
  CARD_TYPES.filter((type) => IN_CSV_FILES[type]),
);

/** Ends a switch that must name every note type: the build fails when one is missing. */
export function assertNever(value: never): never {
  throw new Error(`Unhandled note type: ${String(value)}`);
}

export function isNoteType(value: unknown): value is NoteType {
  return typeof value === 'string' && (CARD_TYPES as readonly string[]).includes(value);
}

/** The content of a basic note; the card's own front and back are what is shown and edited. */
export interface BasicContent {
  front: string;
  back: string;
}

/** One card a multi-card note is to have, as the note commands take it. */
export interface VariantInput {
  cardId: string;
  templateKey: string;
  front: string;
  back: string;
}

export type ClozeVariantInput = VariantInput;
export type ReverseVariantInput = VariantInput;
export type ImageOcclusionVariantInput = VariantInput;

/** A JSON object (not an array, not null). */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The stored value when it is text, else the fallback. */
export function textOr(value: unknown, fallback: string): string {
  return typeof value === 'string' ? value : fallback;
}

/** Same ids as every other record: a random UUID in its 36-character text form. */
export function newId(): string {
  return crypto.randomUUID();
}

/** Parsed JSON text, or undefined when the text is blank or does not parse. */
export function parseJsonText(jsonText: string): unknown {
  if (jsonText.trim() === '') return undefined;
  try {
    return JSON.parse(jsonText) as unknown;
  } catch {
    return undefined;
  }
}

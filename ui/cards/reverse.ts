// Reverse content: two sides, each the question of one card and the answer of the other.
import { isRecord, newId, textOr, type ReverseVariantInput } from './noteTypes';

export interface ReverseContent {
  sideA: string;
  sideB: string;
}

export const REVERSE_A_TO_B = 'reverse:a-to-b';
export const REVERSE_B_TO_A = 'reverse:b-to-a';
export const REVERSE_NEEDS_BOTH_SIDES = 'Both sides are required for a bidirectional card.';

export interface ReverseCardSide {
  templateKey: typeof REVERSE_A_TO_B | typeof REVERSE_B_TO_A;
  front: string;
  back: string;
}

/** Each side the stored text, else its fallback (editors pass the card front and back). */
export function readReverseContent(
  content: unknown,
  fallbackA = '',
  fallbackB = '',
): ReverseContent {
  if (!isRecord(content)) return { sideA: fallbackA, sideB: fallbackB };
  return { sideA: textOr(content.sideA, fallbackA), sideB: textOr(content.sideB, fallbackB) };
}

export function isValidReverse(content: ReverseContent): boolean {
  return content.sideA.trim() !== '' && content.sideB.trim() !== '';
}

/** The two cards, A→B first; none while a side is blank. */
export function reverseCardSides(content: ReverseContent): ReverseCardSide[] {
  const sideA = content.sideA.trim();
  const sideB = content.sideB.trim();
  if (sideA === '' || sideB === '') return [];
  return [
    { templateKey: REVERSE_A_TO_B, front: sideA, back: sideB },
    { templateKey: REVERSE_B_TO_A, front: sideB, back: sideA },
  ];
}

export function prepareReverseNote(
  sideA: string,
  sideB: string,
): { content: ReverseContent; variants: ReverseVariantInput[] } {
  const content = { sideA: sideA.trim(), sideB: sideB.trim() };
  if (!isValidReverse(content)) throw new Error(REVERSE_NEEDS_BOTH_SIDES);
  const variants = reverseCardSides(content).map((side) => ({ cardId: newId(), ...side }));
  return { content, variants };
}

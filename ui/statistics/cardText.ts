// How the statistics' card lists (next due, problem cards) name a card: one line of plain text
// by the rules of the deck detail's item rows, so no markdown, cloze marker or TeX source shows.
import { markdownToPlainText } from '@/decks/items/plainText';
import type { Translate } from '@/i18n/translate';

/** The side's plain text; a side of images only has none, and reads "Bild" / "Image". */
export function cardSideText(source: string, t: Translate): string {
  return markdownToPlainText(source) || t('common.image');
}

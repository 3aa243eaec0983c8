// The answer of the card after the current one is parsed and typeset while the current one is
// studied, so that a learner who reveals it quickly finds it ready; its formulas are parsed into
// the page only once its question is shown (see usePreparedMarkdown).
import { usePreparedOutcome } from '../markdown';
import { noteTypeEntry } from '../noteTypeRegistry';
import type { CardViewProps } from './cardViewProps';

export function useUpcomingAnswer(card: CardViewProps['card'] | null): void {
  usePreparedOutcome(card && noteTypeEntry(card.type)?.answerOnBack ? card.back : '');
}

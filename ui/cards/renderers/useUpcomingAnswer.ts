// The answer of the card after the current one is parsed and typeset while the current one is
// studied, so that a learner who reveals it quickly finds it ready; its formulas are parsed into
// the page only once its question is shown (see usePreparedMarkdown).
import { usePreparedOutcome } from '../markdown';
import type { CardViewProps } from './cardViewProps';

/** Note types whose answer is the card's back, drawn as markdown. */
const ANSWER_ON_BACK = new Set(['basic', 'reverse', 'typed-recall']);

export function useUpcomingAnswer(card: CardViewProps['card'] | null): void {
  usePreparedOutcome(card && ANSWER_ON_BACK.has(card.type) ? card.back : '');
}

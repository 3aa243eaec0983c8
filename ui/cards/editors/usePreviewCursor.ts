// Which of a note's cards a preview shows, and whether it shows that card's answer.
import { useCallback, useState } from 'react';

export interface PreviewCursor {
  /** The card shown: the one picked, or the last when the note now makes fewer. */
  position: number;
  answerShown: boolean;
  /** Shows the card at `index`, question side up. */
  select: (index: number) => void;
  toggleAnswer: () => void;
  /** Back to the first card's question; stable, so that an effect can call it on a change. */
  reset: () => void;
}

export function usePreviewCursor(count: number): PreviewCursor {
  const [selected, setSelected] = useState(0);
  const [answerShown, setAnswerShown] = useState(false);
  const reset = useCallback(() => {
    setSelected(0);
    setAnswerShown(false);
  }, []);
  return {
    position: Math.min(selected, count - 1),
    answerShown,
    select: (index) => {
      setSelected(index);
      setAnswerShown(false);
    },
    toggleAnswer: () => setAnswerShown((shown) => !shown),
    reset,
  };
}

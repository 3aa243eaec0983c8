import { useEffect, useMemo, useState } from 'react';
import { useDocumentLanguage } from '@/i18n/documentLanguage';
import { translate } from '@/i18n/translate';
import { prepareFormulaDom } from './formulaDom';
import {
  immediateOutcome,
  prepareOutcome,
  requestOutcome,
  type MarkdownOutcome,
} from './markdownRenderer';

/** The outcome of a card text, or undefined while the markdown worker still parses it. */
export function useMarkdownOutcome(
  text: string,
  footnoteLabel: string,
): MarkdownOutcome | undefined {
  const immediate = useMemo(() => immediateOutcome(text, footnoteLabel), [text, footnoteLabel]);
  const [late, setLate] = useState<{ text: string; label: string; outcome: MarkdownOutcome }>();
  useEffect(() => {
    if (immediate) return undefined;
    return requestOutcome(text, footnoteLabel, (outcome) =>
      setLate({ text, label: footnoteLabel, outcome }),
    );
  }, [immediate, text, footnoteLabel]);
  if (immediate) return immediate;
  // An outcome for an earlier text is not shown for this one.
  return late && late.text === text && late.label === footnoteLabel ? late.outcome : undefined;
}

/** The footnotes' heading in the interface's language (the library's own is English). */
export function useFootnoteLabel(): string {
  return translate(useDocumentLanguage(), 'markdown.footnotes');
}

/**
 * Parses `text` ahead in the markdown worker, and then its formulas' HTML in the page, so that
 * `MarkdownContent` draws it at once when it is shown (an answer while its question is shown);
 * an empty text does nothing.
 */
export function usePreparedMarkdown(text: string): void {
  const footnoteLabel = useFootnoteLabel();
  useEffect(() => {
    if (!text) return undefined;
    let waiting = true;
    prepareOutcome(text, footnoteLabel, (outcome) => {
      // Shown before the worker answered: the view parses the formulas itself.
      if (waiting && outcome.kind === 'tree') prepareFormulaDom(outcome.tree);
    });
    return () => {
      waiting = false;
    };
  }, [text, footnoteLabel]);
}

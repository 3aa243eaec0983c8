import { useEffect, useMemo, useState } from 'react';
import { useDocumentLanguage } from '@/i18n/documentLanguage';
import { translate } from '@/i18n/translate';
import {
  keepFormulas,
  letGoOfFormulas,
  prepareFormulaDom,
  prepareFormulaHtml,
  preparesFor,
} from './formulaDom';
import {
  immediateOutcome,
  outcomeKey,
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
 * Parses `text` ahead in the markdown worker, and then its formulas' HTML in the page (each
 * helper's share as it comes, the rest with the tree), so that `MarkdownContent` draws it at once
 * when it is shown (an answer while its question is shown); an empty text does nothing. Formulas
 * parsed for a text shown meanwhile are taken by its view; otherwise they are dropped soon after.
 */
export function usePreparedMarkdown(text: string): void {
  const footnoteLabel = useFootnoteLabel();
  useEffect(() => {
    if (!text) return undefined;
    const owner = outcomeKey(text, footnoteLabel);
    let preparing = true;
    keepFormulas(owner);
    // Once the question went away, formulas are still parsed for its answer, shown now, but not
    // at the cost of the next text's.
    const wanted = () => preparing || preparesFor(owner);
    prepareOutcome(
      text,
      footnoteLabel,
      (outcome) => {
        if (outcome.kind !== 'tree' || !wanted()) return;
        void prepareFormulaDom(outcome.tree, owner);
        if (!preparing) letGoOfFormulas(owner);
      },
      (html) => {
        if (wanted()) prepareFormulaHtml(owner, html);
      },
    );
    return () => {
      preparing = false;
      letGoOfFormulas(owner);
    };
  }, [text, footnoteLabel]);
}

/**
 * Parses `text` ahead in the markdown worker only, to be prepared further when it comes near
 * (the answer of the next card while the current one is studied); the worker's outcome waits in
 * its bounded cache. An empty text, or one no longer asked for before its turn, does nothing.
 */
export function usePreparedOutcome(text: string): void {
  const footnoteLabel = useFootnoteLabel();
  useEffect(() => {
    if (!text || immediateOutcome(text, footnoteLabel)) return undefined;
    return requestOutcome(text, footnoteLabel, () => undefined);
  }, [text, footnoteLabel]);
}

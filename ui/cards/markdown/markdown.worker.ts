// The markdown worker: parses card texts and typesets their formulas away from the window, so
// that a long sheet never freezes it and a text that takes too long can be given up on (the
// page ends the worker). The same worker also helps another one: it typesets its share of a
// long text's formulas while that one parses the text. Its formula cache lives as long as the
// worker.
import { findFormulas, parseMarkdown, typesetTree } from './markdownTree';
import type { MarkdownRequest, MarkdownResponse, TypesetRequest } from './markdownMessages';
import { formulaKey, placeShared, sharesOf } from './shareFormulas';
import { typesetHtml } from './typesetFormula';

/** Formulas of a share sent to the page at once. */
const SHARE_PART = 24;

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<MarkdownRequest | TypesetRequest>) => void) | null;
  postMessage: (message: MarkdownResponse) => void;
};

scope.onmessage = (event) => {
  const request = event.data;
  if ('share' in request) {
    const { id, text, share, shares } = request;
    try {
      // In parts, so that the page parses the first formulas while the later ones are typeset.
      const formulas = sharesOf(text, shares)[share] ?? [];
      for (let start = 0; start === 0 || start < formulas.length; start += SHARE_PART) {
        const typeset = formulas
          .slice(start, start + SHARE_PART)
          .map((formula) => [formulaKey(formula), typesetHtml(...formula)] as const);
        const more = start + SHARE_PART < formulas.length;
        scope.postMessage({ id, typeset, more });
      }
    } catch (error) {
      scope.postMessage({ id, error: String(error) });
    }
    return;
  }
  const { id, text, footnoteLabel, helpers } = request;
  try {
    const root = parseMarkdown(text, footnoteLabel);
    const found = findFormulas(root);
    const own = placeShared(found, sharesOf(text, helpers));
    // Parsed: the page gives the typesetting a time of its own, by the number of formulas.
    scope.postMessage({ id, formulas: found.length });
    const result = typesetTree(root, own);
    scope.postMessage({ id, result });
  } catch (error) {
    // A parser fault (a stack overflow on a deep text) shows that text as plain text.
    scope.postMessage({ id, error: String(error) });
  }
};

// The markdown worker: parses card texts and typesets their formulas away from the window, so
// that a long sheet never freezes it and a text that takes too long can be given up on (the
// page ends the worker). The same worker also helps another one: it typesets the formulas
// shared out of a long text. Its formula cache lives as long as the worker.
import { findFormulas, parseMarkdown, typesetTree } from './markdownTree';
import type { MarkdownRequest, MarkdownResponse, TypesetRequest } from './markdownMessages';
import { shareFormulas } from './shareFormulas';
import { typesetHtml } from './typesetFormula';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<MarkdownRequest | TypesetRequest>) => void) | null;
  postMessage: (message: MarkdownResponse) => void;
};

scope.onmessage = (event) => {
  const request = event.data;
  if ('formulas' in request) {
    const { id, formulas } = request;
    try {
      scope.postMessage({
        id,
        typeset: formulas.map(([source, display]) => typesetHtml(source, display)),
      });
    } catch (error) {
      scope.postMessage({ id, error: String(error) });
    }
    return;
  }
  const { id, text, footnoteLabel, helpers } = request;
  try {
    const root = parseMarkdown(text, footnoteLabel);
    const found = findFormulas(root);
    const { own, shared } = shareFormulas(found, helpers);
    // Parsed: the page gives the typesetting a time of its own, by the number of formulas, and
    // hands the shared ones to the helpers.
    scope.postMessage({ id, formulas: found.length, shared });
    const result = typesetTree(root, own);
    scope.postMessage({ id, result });
  } catch (error) {
    // A parser fault (a stack overflow on a deep text) shows that text as plain text.
    scope.postMessage({ id, error: String(error) });
  }
};

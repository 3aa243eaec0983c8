// The markdown worker: parses card texts and typesets their formulas away from the window, so
// that a long sheet never freezes it and a text that takes too long can be given up on (the
// page ends the worker). Its formula cache lives as long as the worker.
import { findFormulas, parseMarkdown, typesetTree } from './markdownTree';
import type { MarkdownRequest, MarkdownResponse } from './markdownMessages';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<MarkdownRequest>) => void) | null;
  postMessage: (message: MarkdownResponse) => void;
};

scope.onmessage = (event) => {
  const { id, text, footnoteLabel } = event.data;
  try {
    const root = parseMarkdown(text, footnoteLabel);
    const found = findFormulas(root);
    // Parsed: the page gives the typesetting a time of its own, by the number of formulas.
    scope.postMessage({ id, formulas: found.length });
    scope.postMessage({ id, result: typesetTree(root, found) });
  } catch (error) {
    // A parser fault (a stack overflow on a deep text) shows that text as plain text.
    scope.postMessage({ id, error: String(error) });
  }
};

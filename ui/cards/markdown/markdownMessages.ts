import type { MarkdownTree } from './markdownTree';

/** A formula to typeset: its TeX and whether it is display math. */
export type FormulaSource = readonly [source: string, display: boolean];

/**
 * A card text for the markdown worker; `helpers` other workers typeset shares of its inline
 * formulas meanwhile (see shareFormulas).
 */
export interface MarkdownRequest {
  id: number;
  text: string;
  footnoteLabel: string;
  helpers: number;
}

/** A text whose formulas of share `share` (of `shares`) a helping worker typesets. */
export interface TypesetRequest {
  id: number;
  text: string;
  share: number;
  shares: number;
}

/**
 * The worker's answers: the number of formulas once the text is parsed, then the tree (with
 * placeholders for the formulas the helpers hold), or why the text could not be parsed; a helper
 * answers with the key and HTML of each formula of its share, in parts, `more` on all but the
 * last.
 */
export type MarkdownResponse =
  | { id: number; formulas: number }
  | { id: number; result: MarkdownTree }
  | { id: number; typeset: (readonly [key: string, html: string])[]; more: boolean }
  | { id: number; error: string };

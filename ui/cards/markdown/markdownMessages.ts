import type { MarkdownTree } from './markdownTree';

/** A formula to typeset: its TeX and whether it is display math. */
export type FormulaSource = readonly [source: string, display: boolean];

/**
 * A card text for the markdown worker; its formulas may be shared with `helpers` other workers
 * (see shareFormulas).
 */
export interface MarkdownRequest {
  id: number;
  text: string;
  footnoteLabel: string;
  helpers: number;
}

/** Formulas for a helping worker to typeset, shared out of the text `id`. */
export interface TypesetRequest {
  id: number;
  formulas: readonly FormulaSource[];
}

/**
 * The worker's answers: the number of formulas once the text is parsed, with those shared out
 * to each helper (the tree holds placeholders for them), then the tree, or why the text could
 * not be parsed; a helper answers with the HTML of its formulas, in their order.
 */
export type MarkdownResponse =
  | { id: number; formulas: number; shared: FormulaSource[][] }
  | { id: number; result: MarkdownTree }
  | { id: number; typeset: string[] }
  | { id: number; error: string };

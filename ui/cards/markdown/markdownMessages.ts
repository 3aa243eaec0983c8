import type { MarkdownTree } from './markdownTree';

/** A card text for the markdown worker. */
export interface MarkdownRequest {
  id: number;
  text: string;
  footnoteLabel: string;
}

/**
 * The worker's answers: the number of formulas once the text is parsed, then the tree, or why
 * the text could not be parsed.
 */
export type MarkdownResponse =
  | { id: number; formulas: number }
  | { id: number; result: MarkdownTree }
  | { id: number; error: string };

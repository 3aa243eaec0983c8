// The inserts of the toolbar and the shortcuts. Placeholders are German in both UI languages,
// like the table headers: they are card text, not interface text.
import { FENCE } from './textEdits';

export interface MarkdownWrapAction {
  /** Tooltip and accessible label. */
  title: string;
  /** Visible text of the button. */
  label: string;
  prefix: string;
  suffix: string;
  placeholder: string;
}

type Wrap = Pick<MarkdownWrapAction, 'prefix' | 'suffix' | 'placeholder'>;

export const BOLD: Wrap = { prefix: '**', suffix: '**', placeholder: 'Fetter Text' };
export const ITALIC: Wrap = { prefix: '*', suffix: '*', placeholder: 'Kursiver Text' };
export const STRIKE: Wrap = { prefix: '~~', suffix: '~~', placeholder: 'Text' };
export const CODE_BLOCK: Wrap = {
  prefix: `\n\n${FENCE}\n`,
  suffix: `\n${FENCE}\n\n`,
  placeholder: 'code',
};
export const INLINE_MATH: Wrap = { prefix: '$', suffix: '$', placeholder: 'E = mc^2' };
export const BLOCK_MATH = '$$\nE = mc^2\n$$';

export const bulletPrefix = () => '- ';
export const quotePrefix = () => '> ';
export const numberPrefix = (lineIndex: number) => `${lineIndex + 1}. `;

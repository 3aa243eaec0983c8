import type { Element, Root, RootContent } from 'hast';
import type { FormulaSource } from './markdownMessages';
import type { FoundFormula } from './markdownTree';

// A long text's formulas are typeset by several workers at once: the worker that parsed the
// text keeps a share and leaves a placeholder for each of the others, which the page sends to
// helping workers and puts in place when they answer. A formula goes to the worker its source
// hashes to, so that each worker's cache meets the formulas it typeset before.

/** Formulas in one text from which they are shared out: fewer are not worth the messages. */
export const SHARE_FROM = 40;

/** A placeholder's properties: the helper (from 1) and the formula's index in its share. */
interface Placeholder extends Element {
  properties: { dataFormulaShare: number; dataFormulaIndex: number };
}

function shareOf(source: string, shares: number): number {
  let hash = 0;
  for (let index = 0; index < source.length; index += 1) {
    hash = (Math.imul(hash, 31) + source.charCodeAt(index)) | 0;
  }
  return (hash >>> 0) % shares;
}

/**
 * Keeps the formulas of share 0 in `found` for this worker and replaces the others in the tree
 * by placeholders; returns the kept ones and, for each of the `helpers`, its formulas in order.
 */
export function shareFormulas(
  found: readonly FoundFormula[],
  helpers: number,
): { own: FoundFormula[]; shared: FormulaSource[][] } {
  if (helpers <= 0 || found.length < SHARE_FROM) return { own: [...found], shared: [] };
  const own: FoundFormula[] = [];
  const shared: FormulaSource[][] = Array.from({ length: helpers }, () => []);
  for (const formula of found) {
    const { parent, index, source, display } = formula;
    const share = shareOf(`${display ? 'D' : 'I'}${source}`, helpers + 1);
    if (share === 0) {
      own.push(formula);
      continue;
    }
    const list = shared[share - 1]!;
    const placeholder: Placeholder = {
      type: 'element',
      tagName: 'span',
      properties: { dataFormulaShare: share, dataFormulaIndex: list.length },
      children: [],
    };
    parent.children[index] = placeholder;
    list.push([source, display]);
  }
  return { own, shared };
}

/**
 * Puts the helpers' HTML (`typeset[helper - 1][index]`) in place of the placeholders of `tree`;
 * returns the characters put in, or undefined when a placeholder found no HTML.
 */
export function fillShared(
  tree: Root,
  typeset: readonly (readonly string[])[],
): number | undefined {
  let characters = 0;
  const stack: (Root | RootContent)[] = [tree];
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type !== 'root' && node.type !== 'element') continue;
    if (node.type === 'element') {
      const { dataFormulaShare: share, dataFormulaIndex: index } = node.properties;
      if (typeof share === 'number' && typeof index === 'number') {
        const html = typeset[share - 1]?.[index];
        if (typeof html !== 'string') return undefined;
        node.properties = { dataKatex: html };
        characters += html.length;
        continue;
      }
    }
    for (const child of node.children) stack.push(child);
  }
  return characters;
}

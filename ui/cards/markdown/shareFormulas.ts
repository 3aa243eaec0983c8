import type { Element, Root, RootContent } from 'hast';
import { scanFormulas } from './formulaScan';
import type { FormulaSource } from './markdownMessages';
import type { FoundFormula } from './markdownTree';

// A long text's formulas are typeset by several workers at once, while it is still parsed: the
// page sends the text to helping workers at once, each reads the inline formulas out of it (see
// formulaScan) and typesets its share. The worker that parses the text leaves a placeholder for
// each formula a helper holds and typesets the others itself (display math, or a formula the
// quick look read otherwise); the page puts the helpers' HTML in place. A formula goes to the
// helper its source hashes to, so that each helper's cache meets the formulas it typeset before.

/** Formulas in one text from which they are shared out: fewer are not worth the messages. */
export const SHARE_FROM = 40;

/** A formula's mode and source, as one string. */
export const formulaKey = ([source, display]: FormulaSource) => `${display ? 'D' : 'I'}${source}`;

/** A placeholder's properties: the key of the formula a helper holds. */
interface Placeholder extends Element {
  properties: { dataFormulaShared: string };
}

function shareOf(key: string, shares: number): number {
  let hash = 0;
  for (let index = 0; index < key.length; index += 1) {
    hash = (Math.imul(hash, 31) + key.charCodeAt(index)) | 0;
  }
  return (hash >>> 0) % shares;
}

/**
 * The formulas of `text` held by each of `helpers`, each formula once; none when the text has
 * fewer than `SHARE_FROM`.
 */
export function sharesOf(text: string, helpers: number): FormulaSource[][] {
  if (helpers <= 0) return [];
  const found = scanFormulas(text);
  if (found.length < SHARE_FROM) return [];
  const seen = new Set<string>();
  const shares: FormulaSource[][] = Array.from({ length: helpers }, () => []);
  for (const formula of found) {
    const key = formulaKey(formula);
    if (seen.has(key)) continue;
    seen.add(key);
    shares[shareOf(key, helpers)]!.push(formula);
  }
  return shares;
}

/**
 * Replaces the formulas of `found` that `shares` hold by placeholders in the tree; returns the
 * others, for this worker to typeset.
 */
export function placeShared(
  found: readonly FoundFormula[],
  shares: readonly (readonly FormulaSource[])[],
): FoundFormula[] {
  const held = new Set(shares.flatMap((share) => share.map(formulaKey)));
  const own: FoundFormula[] = [];
  for (const formula of found) {
    const { parent, index, source, display } = formula;
    const key = formulaKey([source, display]);
    if (!held.has(key)) {
      own.push(formula);
      continue;
    }
    const placeholder: Placeholder = {
      type: 'element',
      tagName: 'span',
      properties: { dataFormulaShared: key },
      children: [],
    };
    parent.children[index] = placeholder;
  }
  return own;
}

/**
 * Puts the helpers' HTML (by formula key) in place of the placeholders of `tree`; returns the
 * characters put in, or undefined when a placeholder found no HTML.
 */
export function fillShared(tree: Root, typeset: ReadonlyMap<string, string>): number | undefined {
  let characters = 0;
  const stack: (Root | RootContent)[] = [tree];
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type !== 'root' && node.type !== 'element') continue;
    if (node.type === 'element') {
      const key = node.properties.dataFormulaShared;
      if (typeof key === 'string') {
        const html = typeset.get(key);
        if (html === undefined) return undefined;
        node.properties = { dataKatex: html };
        characters += html.length;
        continue;
      }
    }
    for (const child of node.children) stack.push(child);
  }
  return characters;
}

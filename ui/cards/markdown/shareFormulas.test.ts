// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { alignedSheet, integralSheet } from './formulaSheets';
import { findFormulas, markdownTree, parseMarkdown, typesetTree } from './markdownTree';
import { fillShared, shareFormulas, SHARE_FROM } from './shareFormulas';
import { typesetHtml } from './typesetFormula';

const HELPERS = 3;

/** The tree of `text` typeset as the worker and its helpers do it between them. */
function typesetShared(text: string, answer = (html: string[]) => html) {
  const root = parseMarkdown(text, 'Fußnoten');
  const { own, shared } = shareFormulas(findFormulas(root), HELPERS);
  const parsed = typesetTree(root, own);
  const helped = shared.map((formulas) =>
    answer(formulas.map(([source, display]) => typesetHtml(source, display))),
  );
  return { parsed, shared, added: fillShared(parsed.tree, helped) };
}

describe('shareFormulas', () => {
  it.each([
    ['a sheet of 120 inline formulas', integralSheet(60), HELPERS],
    [
      'display derivations and math fences',
      `${alignedSheet(20)}\n\n${'```math\nx^{2}\n```\n\n'.repeat(30)}`,
      HELPERS,
    ],
    // Each source goes to one worker, whose cache then holds it.
    ['two formulas met many times', '$a^2$ and $b_1$, '.repeat(40), 1],
  ])('typesets %s between the workers as one worker does', (_name, text, busyHelpers) => {
    // Guards: a shared formula put in the wrong place, left out or typeset in the wrong mode.
    const alone = markdownTree(text, 'Fußnoten');
    const { parsed, shared, added } = typesetShared(text);
    const busy = shared.filter((formulas) => formulas.length > 0).length;
    expect(busy).toBeGreaterThanOrEqual(busyHelpers);
    expect(busy).toBeLessThanOrEqual(HELPERS);
    expect(added).toBeGreaterThan(0);
    expect(parsed.tree).toEqual(alone.tree);
    expect(parsed.formulaCharacters + added!).toBe(alone.formulaCharacters);
  });

  it('keeps the formulas of a short text in its worker', () => {
    const text = '$x$ '.repeat(SHARE_FROM - 1);
    const { shared, added } = typesetShared(text);
    expect(shared).toEqual([]);
    expect(added).toBe(0);
  });

  it('finds no tree when a helper answers short', () => {
    // Guards: a formula drawn as an empty placeholder after a helper lost part of its share.
    const { added } = typesetShared(integralSheet(60), (html) => html.slice(1));
    expect(added).toBeUndefined();
  });
});

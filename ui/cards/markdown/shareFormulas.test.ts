// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { alignedSheet, integralSheet } from './formulaSheets';
import { scanFormulas } from './formulaScan';
import { findFormulas, markdownTree, parseMarkdown, typesetTree } from './markdownTree';
import { fillShared, formulaKey, placeShared, sharesOf, SHARE_FROM } from './shareFormulas';
import { typesetHtml } from './typesetFormula';

const HELPERS = 3;

/** The tree of `text` typeset as the worker and its helpers do it between them. */
function typesetShared(text: string, answer = (typeset: (readonly [string, string])[]) => typeset) {
  const root = parseMarkdown(text, 'Fußnoten');
  const found = findFormulas(root);
  const shares = sharesOf(text, HELPERS);
  const own = placeShared(found, shares);
  const parsed = typesetTree(root, own);
  const typeset = new Map(
    shares.flatMap((share) =>
      answer(share.map((formula) => [formulaKey(formula), typesetHtml(...formula)] as const)),
    ),
  );
  return { parsed, shares, found, own, added: fillShared(parsed.tree, typeset) };
}

describe('shareFormulas', () => {
  it.each([
    // Every formula of a sheet is typeset by a helper while the text is parsed.
    ['a sheet of 120 inline formulas', integralSheet(60), HELPERS, 0],
    // Display math is left to the parsing worker, inline math beside it is shared.
    [
      'display derivations and math fences beside inline formulas',
      `${alignedSheet(20)}\n\n${'```math\nx^{2}\n```\n\n'.repeat(30)}${'$y_1$ and $z^2$, '.repeat(30)}`,
      2,
      50,
    ],
    // Each source goes to one worker, whose cache then holds it.
    ['two formulas met many times', '$a^2$ and $b_1$, '.repeat(40), 1, 0],
    // What the quick look reads otherwise than the parser is typeset by the parsing worker.
    [
      'formulas in code, escaped dollars and a formula over two lines',
      `${integralSheet(30)}\n\n${'`$x$` and \\$5 and $a\nb$ and $$c$$ and $ d $.\n\n'.repeat(30)}`,
      HELPERS,
      'some',
    ],
  ])(
    'typesets %s between the workers as one worker does',
    (_name, text, busyHelpers, ownFormulas) => {
      // Guards: a shared formula put in the wrong place, left out or typeset in the wrong mode.
      const alone = markdownTree(text, 'Fußnoten');
      const { parsed, shares, own, added } = typesetShared(text);
      const busy = shares.filter((formulas) => formulas.length > 0).length;
      expect(busy).toBeGreaterThanOrEqual(busyHelpers);
      expect(busy).toBeLessThanOrEqual(HELPERS);
      if (typeof ownFormulas === 'string') expect(own.length).toBeGreaterThan(0);
      else expect(own).toHaveLength(ownFormulas);
      expect(added).toBeGreaterThan(0);
      expect(parsed.tree).toEqual(alone.tree);
      expect(parsed.formulaCharacters + added!).toBe(alone.formulaCharacters);
    },
  );

  it('keeps the formulas of a short text in its worker', () => {
    const text = '$x$ '.repeat(SHARE_FROM - 1);
    const { shares, added } = typesetShared(text);
    expect(shares).toEqual([]);
    expect(added).toBe(0);
  });

  it('finds no tree when a helper answers short', () => {
    // Guards: a formula drawn as an empty placeholder after a helper lost part of its share.
    const { added } = typesetShared(integralSheet(60), (typeset) => typeset.slice(1));
    expect(added).toBeUndefined();
  });
});

describe('scanFormulas', () => {
  it.each([
    ['inline formulas in a table row', '| 1 | $x^2$ | $$y$$ |', ['x^2', 'y']],
    ['padding of one space on each side', '$ a $ and $  b  $ and $ $', ['a', ' b ', ' ']],
    ['escaped dollars and code spans', '\\$5 and `$x$` and ``a`$b$`` and $c$', ['c']],
    ['a run closed only by one of its length', 'x $$a$b$$ and $c$$d$', ['a$b', 'c$$d']],
    ['unclosed runs of many lengths', `x ${'$'.repeat(5)} $$ ${'`'.repeat(3)} $e$`, ['e']],
    ['math and code fences', '$$\n$f$\n$$\n```\n$g$\n```\n$h$', ['h']],
  ])('reads %s', (_name, text, sources) => {
    expect(scanFormulas(text)).toEqual(sources.map((source) => [source, false]));
  });
});

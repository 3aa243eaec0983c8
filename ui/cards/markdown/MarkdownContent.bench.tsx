// @vitest-environment node
// Parsing a long card with 50 formulas against the same card without math (the markdown
// worker's work for it), so that a slow typesetting path shows as a ratio measured side by side
// in one run. Each run typesets anew: the formula cache is bypassed by a varying number.
// Run: npx vitest bench --run cards/markdown
import { bench, describe } from 'vitest';
import { markdownTree } from './markdownTree';

const FORMULAS = [
  '$E = mc^2$',
  '$$\\int_0^\\infty e^{-x^2}\\,dx = \\frac{\\sqrt{\\pi}}{2}$$',
  '$\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}$',
  '$\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}$',
  '$\\lim_{h \\to 0} \\frac{f(x+h)-f(x)}{h}$',
];

/** A 20,000-character card: 50 paragraphs, each with one formula (or its plain stand-in). */
function card(withMath: boolean): string {
  const paragraphs = Array.from({ length: 50 }, (_, index) => {
    const formula = FORMULAS[index % FORMULAS.length]!.replace(/^(\$\$?)/, '$1RUN+');
    const inline = withMath ? formula : formula.replaceAll('$', '').replace(/\\/g, '');
    const filler = `Absatz ${index}: Die Ableitung beschreibt die lokale Änderungsrate einer Funktion. `;
    return `${filler.repeat(4)} ${inline} **Merke:** ${filler.slice(0, 60)}`;
  });
  const text = paragraphs.join('\n\n');
  return text.length >= 20_000
    ? text.slice(0, 20_000)
    : text + ' Zusatz.'.repeat(Math.ceil((20_000 - text.length) / 8));
}

const withMath = card(true);
const withoutMath = card(false);
const timings: Record<string, number[]> = { math: [], plain: [] };

let run = 0;

function timed(name: 'math' | 'plain', content: string) {
  return () => {
    run += 1;
    // The number of this run opens every formula, so that none comes from the cache.
    const text = content.replaceAll('RUN', String(run));
    const start = performance.now();
    markdownTree(text, 'Fußnoten');
    timings[name].push(performance.now() - start);
  };
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

function report(_task: unknown, mode?: 'warmup' | 'run') {
  if (mode !== 'run' || timings.math.length === 0 || timings.plain.length === 0) return;
  const math = median(timings.math);
  const plain = median(timings.plain);
  process.stdout.write(
    `[markdown bench] median with math ${math.toFixed(1)} ms, without ${plain.toFixed(1)} ms, ratio ${(math / plain).toFixed(2)}\n`,
  );
}

describe(`card of ${withMath.length} characters`, () => {
  bench('with 50 formulas', timed('math', withMath), { iterations: 30, time: 0 });
  // Runs after the first, so its teardown sees both series.
  bench('without math', timed('plain', withoutMath), { iterations: 30, time: 0, teardown: report });
});

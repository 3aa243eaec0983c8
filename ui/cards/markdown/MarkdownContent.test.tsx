import { render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MarkdownContent } from './MarkdownContent';
import { alignedSheet, integralSheet, matrixSheet } from './formulaSheets';
import type { Root } from 'hast';
import { translateOutsideReact } from '@/i18n/documentLanguage';
import { formulaHtml, prepareFormulaDom, prepareFormulaHtml } from './formulaDom';
import {
  HELPERS,
  outcomeKey,
  prepareOutcome,
  requestOutcome,
  RENDER_TIME_LIMIT_MS,
  TYPESET_TIME_LIMIT_MS,
} from './markdownRenderer';

/** Waits until the view is drawn: a long text is parsed in the markdown worker first. */
async function drawn(view: HTMLElement): Promise<HTMLElement> {
  // The limit of a busy machine: the worker's time limits for a 2,000-formula sheet and a
  // start of its thread.
  const limit =
    RENDER_TIME_LIMIT_MS + TYPESET_TIME_LIMIT_MS.base + TYPESET_TIME_LIMIT_MS.perFormula * 2_000;
  await waitFor(() => expect(view.getAttribute('aria-busy')).toBeNull(), {
    timeout: limit + 60_000,
  });
  return view;
}

/** The HTML of the formulas of `tree`, in document order. */
function formulaNodesHtml(tree: Root | Root['children'][number]): string[] {
  const html = formulaHtml(tree);
  if (html !== undefined) return [html];
  return 'children' in tree ? tree.children.flatMap(formulaNodesHtml) : [];
}

function renderView(content: string) {
  return render(<MarkdownContent content={content} />).container.firstElementChild as HTMLElement;
}

const renderMarkdown = (content: string) => drawn(renderView(content));

describe('MarkdownContent', () => {
  it.each([
    ['<b>bold</b>', '<b>bold</b>'],
    ['<script>alert(1)</script>', '<script>alert(1)</script>'],
    ['<img src=x onerror="alert(1)">', '<img src=x onerror="alert(1)">'],
    ['<div>\n\nblock\n\n</div>', '<div>'],
  ])('shows raw HTML %s as its characters', async (source, shown) => {
    // Guards: card texts from imports or transfers injecting markup or script into the page.
    const view = await renderMarkdown(source);
    expect(view.textContent).toContain(shown);
    expect(view.querySelector('b, script, img, div div')).toBeNull();
  });

  it.each([
    ['javascript:alert(1)'],
    ['JavaScript:alert(1)'],
    ['javascript&#58;alert(1)'],
    ['vbscript:msgbox(1)'],
    ['data:text/html,<script>alert(1)</script>'],
    ['file:///etc/passwd'],
  ])('gives a link to %s an empty address', async (address) => {
    // Guards: a click on a card link running script or opening local files.
    const view = await renderMarkdown(
      `[click](${address.replace('<', '%3C').replace('>', '%3E')})`,
    );
    const link = view.querySelector('a');
    expect(link?.textContent).toBe('click');
    expect(link?.getAttribute('href')).toBe('');
  });

  it('gives an unsafe image address no source', async () => {
    const image = (await renderMarkdown('![x](javascript:alert(1))')).querySelector('img');
    expect(image).not.toBeNull();
    expect(image?.getAttribute('src') ?? '').toBe('');
  });

  it.each([
    ['https://example.org/a?b=c', 'https://example.org/a?b=c'],
    ['http://example.org', 'http://example.org'],
    ['mailto:a@example.org', 'mailto:a@example.org'],
    ['xmpp:a@example.org', 'xmpp:a@example.org'],
    ['irc://irc.example.org/x', 'irc://irc.example.org/x'],
    ['notes/page.md', 'notes/page.md'],
  ])('keeps the address %s and asks for a new window', async (address, href) => {
    const link = (await renderMarkdown(`[go](${address})`)).querySelector('a');
    expect(link?.getAttribute('href')).toBe(href);
    expect(link?.getAttribute('target')).toBe('_blank');
    expect(link?.getAttribute('rel')).toBe('noreferrer');
  });

  it('links bare web and e-mail addresses', async () => {
    const links = (
      await renderMarkdown('See www.example.org or mail a@example.org')
    ).querySelectorAll('a');
    expect([...links].map((a) => a.getAttribute('href'))).toEqual([
      'http://www.example.org',
      'mailto:a@example.org',
    ]);
  });

  it('typesets inline and display math, including a price line and a math fence', async () => {
    const view = await renderMarkdown(
      'Costs $5 and $10 today, $$x^2$$ too\n\n$$\n\\int_0^1 x\\,dx\n$$\n\n```math\na^2+b^2\n```',
    );
    // Two dollar signs on one line are inline math: the dollar is the delimiter in all card text.
    expect(view.querySelector('p .katex')?.textContent).toContain('5 and');
    expect(view.querySelectorAll('p .katex').length).toBe(2);
    expect(view.querySelectorAll('.katex-display').length).toBe(2);
    expect(view.querySelector('[data-slot=code-block]')).toBeNull();
  });

  it.each([
    ['$\\frac{1}{$', '\\frac{1}{'],
    ['$$\\begin{matrix}a$$', '\\begin{matrix}a'],
    ['```math\n\\left(\n```', '\\left('],
  ])(
    'shows broken TeX %s as its source in red, and the rest of the text',
    async (formula, source) => {
      // Guards: one faulty formula blanking the card or crashing the review screen.
      const view = await renderMarkdown(`Before\n\n${formula}\n\nAfter`);
      const error = view.querySelector('.katex-error') as HTMLElement | null;
      expect(error?.textContent).toContain(source);
      expect(error?.getAttribute('title')).toMatch(/ParseError|error/i);
      expect(error?.style.color).toMatch(/#cc0000|rgb\(204, 0, 0\)/);
      expect(view.textContent).toContain('Before');
      expect(view.textContent).toContain('After');
    },
  );

  it('typesets a formula with an unknown command and marks only the command in red', async () => {
    const view = await renderMarkdown('Before $a + \\undefinedmacro{x}$ After');
    const marked = [...view.querySelectorAll<HTMLElement>('.katex [style*=color]')];
    expect(marked.map((span) => span.textContent).join('')).toContain('\\undefinedmacro');
    expect(view.textContent).toContain('After');
  });

  it('renders GitHub tables inside a sideways-scrolling block', async () => {
    const view = await renderMarkdown('| a | b |\n| --- | --- |\n| 1 | x \\| y |');
    const table = view.querySelector('table');
    expect(table?.parentElement?.className).toContain('overflow-x-auto');
    expect([...view.querySelectorAll('th')].map((cell) => cell.textContent)).toEqual(['a', 'b']);
    expect([...view.querySelectorAll('td')].map((cell) => cell.textContent)).toEqual([
      '1',
      'x | y',
    ]);
  });

  it('renders footnotes, task lists and strikethrough', async () => {
    const view = await renderMarkdown(
      'Claim[^1] ~~old~~ ~new~\n\n- [x] done\n- [ ] open\n\n[^1]: Source.',
    );
    expect(view.querySelector('sup a')?.getAttribute('href')).toContain('fn-1');
    expect(view.querySelector('section[data-footnotes]')?.textContent).toContain('Source.');
    // Guards: the library's English heading in the German interface (the document's language).
    expect(view.querySelector('section[data-footnotes] h2')?.textContent).toBe('Fußnoten');
    expect([...view.querySelectorAll('del')].map((del) => del.textContent)).toEqual(['old', 'new']);
    const boxes = [...view.querySelectorAll<HTMLInputElement>('input[type=checkbox]')];
    expect(boxes.map((box) => box.checked)).toEqual([true, false]);
  });

  it('keeps single line breaks of a paragraph', async () => {
    const paragraph = (await renderMarkdown('first\nsecond')).querySelector('p');
    expect(paragraph?.textContent).toBe('first\nsecond');
    expect(paragraph?.className).toContain('whitespace-pre-wrap');
  });

  it('draws fenced code as numbered lines and inline code apart from it', async () => {
    const view = await renderMarkdown('Use `x` here\n\n```ts\nconst a = 1;\n\nreturn a;\n```');
    const block = view.querySelector('[data-slot=code-block]');
    const numbers = [...(block?.querySelectorAll('[aria-hidden=true]') ?? [])].map(
      (n) => n.textContent,
    );
    expect(numbers).toEqual(['1', '2', '3']);
    const rows = [...(block?.querySelectorAll('code > span') ?? [])].map(
      (row) => row.lastChild?.textContent,
    );
    // The empty middle line holds a space so that it keeps its height.
    expect(rows).toEqual(['const a = 1;', ' ', 'return a;']);
    expect(block?.textContent).not.toContain('ts');
    const inline = view.querySelector('p code');
    expect(inline?.className).toContain('text-brand');
    expect(block?.querySelector('code')?.className ?? '').not.toContain('text-brand');
  });

  it('renders an empty text as an empty block carrying the caller classes', async () => {
    const view = await renderMarkdown('');
    expect(view.childElementCount).toBe(0);
    expect(
      render(<MarkdownContent content="" className="text-lg" />).container.firstElementChild
        ?.className,
    ).toContain('text-lg');
  });

  it('renders a very long text in full', async () => {
    // Guards: long pasted cards being cut off or hanging the view.
    const paragraphs = Array.from(
      { length: 2000 },
      (_, index) => `Paragraph ${index}${index % 40 === 0 ? ` $x_{${index}}$` : ''}`,
    );
    const longWord = 'x'.repeat(50_000);
    const view = await renderMarkdown(`${paragraphs.join('\n\n')}\n\n${longWord}`);
    expect(view.querySelectorAll('p').length).toBe(2001);
    expect(view.textContent).toContain('Paragraph 1999');
    expect(view.lastElementChild?.textContent).toBe(longWord);
    expect(view.className).toContain('break-words');
  });

  // Card texts from imports and transfers. Before the budgets, 20,000 nested quotes froze the
  // window for minutes at every deck open, 20,000 emphasis runs for 28 s, and 500 nested
  // groups overflowed the stack. Nesting and size are refused before parsing, at once; the rest
  // is parsed in the markdown worker, which the page gives up on after its time limit.
  const nestedGroups = (open: string, close: string, depth: number) =>
    `$${open.repeat(depth)}x${close.repeat(depth)}$`;
  it.each([
    ['20,000 nested quotes', '>'.repeat(20_000)],
    [
      '10,000 nested quotes over lines',
      Array.from({ length: 100 }, () => '>'.repeat(100)).join('\n'),
    ],
    ['a list nested 500 deep on one line', `${'- '.repeat(500)}x`],
    [
      'a list nested 200 deep by indentation',
      Array.from({ length: 200 }, (_, i) => `${'  '.repeat(i)}- x`).join('\n'),
    ],
    ['500 nested superscripts', nestedGroups('x^{', '}', 500)],
    ['300 nested roots', nestedGroups('\\sqrt{', '}', 300)],
    ['300 nested delimiters', nestedGroups('\\left(', '\\right)', 300)],
    ['a text of 2 MB', 'word '.repeat(400_000)],
  ])('shows %s as plain text, at once', (_name, text) => {
    const started = performance.now();
    const view = renderView(text);
    expect(performance.now() - started).toBeLessThan(1_000);
    expect(view.getAttribute('aria-busy')).toBeNull();
    expect(view.querySelector('[role=note]')?.textContent).toContain('reiner Text');
    expect(view.querySelector('blockquote, ul, table, .katex, em, del, code, a')).toBeNull();
    const shown = view.textContent ?? '';
    if (text.length > 100_000) {
      expect(view.querySelector('[role=note]')?.textContent).toContain('100000');
      expect(shown.length).toBeLessThan(101_000);
    } else {
      expect(shown).toContain(text);
    }
  });

  /** The longest the page went without running a timer, from now until `stop` is called. */
  function longestStall(): { stop: () => number } {
    let last = performance.now();
    let longest = 0;
    const timer = setInterval(() => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
    }, 10);
    return {
      stop: () => {
        clearInterval(timer);
        return Math.max(longest, performance.now() - last);
      },
    };
  }

  it.each([
    ['8,000 strikethrough runs', '~a'.repeat(8_000)],
    ['3,000 unclosed link brackets', '['.repeat(3_000)],
    ['2,000 half links', '[a]('.repeat(2_000)],
    ['6,000 code spans', '`a'.repeat(6_000)],
    ['20,000 emphasis runs', '*a'.repeat(20_000)],
  ])(
    'keeps the page running while it parses %s, and shows it in time',
    async (_name, text) => {
      const stall = longestStall();
      const started = performance.now();
      const view = renderView(text);
      expect(performance.now() - started).toBeLessThan(1_000);
      await drawn(view);
      // Parsing went on beside the page: its timers kept running. Drawing 8,000 elements holds
      // jsdom up for about a second; parsing the emphasis runs takes the worker ten.
      expect(stall.stop()).toBeLessThan(3_000);
      // Drawn as markdown or, past the time limit, as plain text with its notice.
      if (view.querySelector('[role=note]')) expect(view.textContent).toContain(text);
      else expect(view.textContent?.length).toBeGreaterThan(0);
    },
    150_000,
  );

  it('gives up on a text past the time limit and draws the next text anew', async () => {
    // 40,000 emphasis runs take the parser far beyond the limit (20,000 took 9 to 28 s); the
    // sheet waits behind it and is drawn by the worker started in place of the ended one.
    const hostile = renderView('*a'.repeat(40_000));
    const sheet = renderView(integralSheet(50));
    await drawn(hostile);
    expect(hostile.querySelector('[role=note]')).not.toBeNull();
    expect(hostile.querySelector('em')).toBeNull();
    await drawn(sheet);
    expect(sheet.querySelectorAll('.katex').length).toBe(100);
  }, 150_000);

  // Formula sheets as learners write them: before, a 105-row table of integrals (420 `$`) fell
  // back to its source, and 99 rows froze the window for a second.
  it.each([
    ['a sheet of 100 formulas', integralSheet(50), 100, 50],
    ['a sheet of 500 formulas in 250 rows', integralSheet(250), 500, 250],
    ['a sheet of 2,000 formulas', integralSheet(1_000), 2_000, 1_000],
    ['1,000 short formulas in a paragraph', '$x^2$ '.repeat(1_000), 1_000, 0],
    ['a 3,000-row table', `|a|b|\n|-|-|\n${'|x|y|\n'.repeat(3_000)}`, 0, 3_000],
    ['40 matrices', matrixSheet(40), 80, 0],
    ['40 aligned, align, cases and gathered derivations', alignedSheet(40), 40, 0],
  ])(
    'typesets %s',
    async (_name, text, formulas, rows) => {
      const view = await renderMarkdown(text);
      expect(view.querySelector('[role=note]')).toBeNull();
      expect(view.querySelectorAll('.katex').length).toBe(formulas);
      expect(view.querySelector('.katex-error')).toBeNull();
      expect(view.querySelectorAll('tbody tr').length).toBe(rows);
    },
    300_000,
  );

  it('draws a text shown again at once, from the parsed tree', async () => {
    const text = integralSheet(60);
    await renderMarkdown(text);
    const again = renderView(text);
    // The table is there in the first commit; its formulas fill in over the next frames.
    expect(again.querySelectorAll('tbody tr').length).toBe(60);
    await drawn(again);
    expect(again.querySelectorAll('.katex').length).toBe(120);
  });

  it.each([
    ['a sheet of 160 formulas', integralSheet(80), 160, false],
    // Not shared among workers: each occurrence is the same node of the tree.
    ['two formulas met ten times each', 'Merke: $a^2+b^2$ und $\\sqrt{2}$. '.repeat(10), 20, false],
    // Part parsed from the helpers' shares before the tree came, each formula once.
    ['a sheet whose shares came first', integralSheet(80), 160, true],
    ['formulas met twice whose shares came first', integralSheet(40).repeat(2), 160, true],
  ])(
    'draws an answer prepared while its question is shown, %s, in its first commit',
    async (_name, text, count, sharesFirst) => {
      // Guards: prepared formulas moved into the wrong elements, or one met twice left empty.
      const label = translateOutsideReact('markdown.footnotes');
      const owner = outcomeKey(text, label);
      const tree = await new Promise<Root>((resolve) =>
        prepareOutcome(text, label, (outcome) => {
          if (outcome.kind === 'tree') resolve(outcome.tree);
        }),
      );
      if (sharesFirst) {
        // Half of what the helpers sent, as if the tree came while the rest was on its way.
        const ahead = [...new Set(formulaNodesHtml(tree))].slice(0, 50);
        prepareFormulaHtml(owner, ahead);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      await prepareFormulaDom(tree, sharesFirst ? owner : tree);
      const prepared = renderView(text);
      expect(prepared.getAttribute('aria-busy')).toBeNull();
      const formulas = prepared.querySelectorAll('.korvan-learn-math');
      expect(formulas.length).toBe(count);
      expect([...formulas].every((formula) => formula.querySelector('.katex'))).toBe(true);
      // Drawn again, now parsed by the view itself: the same page.
      const parsedByView = await renderMarkdown(text);
      expect(parsedByView.innerHTML).toBe(prepared.innerHTML);
    },
  );

  it.skipIf(HELPERS === 0)(
    'hands the formulas typeset so far to a text asked for again while it is typeset',
    async () => {
      // Guards: the answer of a card asked for ahead (the next card) whose question shows while
      // its formulas are typeset, the formulas typeset before then parsed into the page never.
      const text = integralSheet(210);
      const label = translateOutsideReact('markdown.footnotes');
      const late: string[][] = [];
      let first: string[] = [];
      // Asked for again once the first share is in (its message handled), while more come.
      const lateWatcher = new Promise<() => void>((resolve) => {
        const stopEarly = requestOutcome(
          text,
          label,
          () => undefined,
          (html) => {
            if (first.length > 0) return;
            first = html;
            stopEarly();
            queueMicrotask(() =>
              resolve(
                requestOutcome(
                  text,
                  label,
                  () => undefined,
                  (more) => late.push(more),
                ),
              ),
            );
          },
        );
      });
      (await lateWatcher)();
      expect(first.length).toBeGreaterThan(0);
      expect(late[0]).toEqual(expect.arrayContaining(first));
    },
  );

  it('keeps the markdown of a rich card written by hand', async () => {
    const card = [
      '> quoted\n>> twice\n>>> three times',
      '- a\n  - b\n    - c\n      - d',
      `${'**bold** _it_ ~~gone~~ `code` [link](https://example.org) '.repeat(40)}`,
      '| a | b |\n|---|---|\n' + '| $x^{2}$ | \\(y\\) |\n'.repeat(50),
      '$$\n\\frac{\\sqrt{a^{2}+b^{2}}}{\\left(c_{1}+\\left[d\\right]\\right)}\n$$',
    ].join('\n\n');
    const view = await renderMarkdown(card);
    expect(view.querySelector('[role=note]')).toBeNull();
    expect(view.querySelectorAll('blockquote').length).toBe(3);
    expect(view.querySelectorAll('ul').length).toBe(4);
    expect(view.querySelectorAll('strong').length).toBe(40);
    expect(view.querySelectorAll('tbody tr').length).toBe(50);
    expect(view.querySelector('.katex-display')).not.toBeNull();
  });

  it('keeps a TeX size within 20 em', async () => {
    // Guards: `\rule{100000em}{100000em}` once drew a block 1.6 million pixels tall.
    const view = await renderMarkdown('$\\rule{100000em}{100000em}$ after');
    const sizes = [...view.querySelectorAll<HTMLElement>('.katex [style]')].flatMap((element) =>
      [...element.style.cssText.matchAll(/([\d.]+)em/g)].map((match) => Number(match[1])),
    );
    expect(Math.max(...sizes)).toBeLessThanOrEqual(20);
    expect(view.textContent).toContain('after');
  });

  it.each([
    ['http://127.0.0.1:9/cat.png', 'Katze'],
    ['https://example.org/x.webp', ''],
    ['//example.org/x.png', 'protocol-relative'],
  ])('shows the image %s as its alt text and address, never loading it', async (address, alt) => {
    // Guards: a card telling its sender when and where it is studied.
    const view = await renderMarkdown(`Look: ![${alt}](${address}) here`);
    expect(view.querySelector('img')).toBeNull();
    expect(view.textContent).toContain(`${alt ? `${alt} ` : ''}<${address}>`);
  });
});

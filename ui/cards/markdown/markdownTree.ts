import type { Element, ElementContent, Root, RootContent } from 'hast';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import remarkParse from 'remark-parse';
import remarkRehype from 'remark-rehype';
import { unified } from 'unified';
import { typesetFormula } from './typesetFormula';

// The parse half of the markdown view: markdown with the GitHub extensions and TeX math to an
// HTML tree with each formula typeset. It runs in the markdown worker (or, for short texts, at
// once in the page); the page draws the tree with react-markdown's own address policy and
// components. Raw HTML stays in the tree as `raw` nodes, which the page shows as text.

const processors = new Map<string, ReturnType<typeof makeProcessor>>();

/** The pipeline whose footnotes are headed by `footnoteLabel` (one per interface language). */
function makeProcessor(footnoteLabel: string) {
  return (
    unified()
      .use(remarkParse)
      .use(remarkGfm)
      .use(remarkMath)
      // react-markdown's setting: raw HTML is kept so that the page can show it as literal text.
      .use(remarkRehype, { allowDangerousHtml: true, footnoteLabel })
  );
}

function processorFor(footnoteLabel: string) {
  let processor = processors.get(footnoteLabel);
  if (!processor) {
    processor = makeProcessor(footnoteLabel);
    processors.set(footnoteLabel, processor);
  }
  return processor;
}

export type Parent = Root | Element;

const classesOf = (element: Element): unknown[] =>
  Array.isArray(element.properties.className) ? element.properties.className : [];

function textOf(node: ElementContent | RootContent): string {
  if (node.type === 'text') return node.value;
  if (node.type === 'element') return node.children.map(textOf).join('');
  return '';
}

/** A math element found in the tree: where it stands, its TeX and whether it is display math. */
export interface FoundFormula {
  parent: Parent;
  index: number;
  source: string;
  display: boolean;
}

/**
 * Every math element (`$…$`, `$$…$$` and ```` ```math ```` fences, as remark-math marks them),
 * the way rehype-katex finds them: a math fence stands for its `pre` and is display math.
 * Iterative, so that a deep tree cannot overflow the stack here.
 */
export function findFormulas(root: Root): FoundFormula[] {
  const found: FoundFormula[] = [];
  const stack: Parent[] = [root];
  while (stack.length > 0) {
    const parent = stack.pop()!;
    parent.children.forEach((child, index) => {
      if (child.type !== 'element') return;
      let math: Element = child;
      if (child.tagName === 'pre' && child.children.length === 1) {
        const only = child.children[0]!;
        if (
          only.type === 'element' &&
          only.tagName === 'code' &&
          classesOf(only).includes('language-math')
        ) {
          math = only;
        }
      }
      const classes = classesOf(math);
      const isMath =
        classes.includes('language-math') ||
        classes.includes('math-display') ||
        classes.includes('math-inline');
      if (!isMath) {
        stack.push(child);
        return;
      }
      const display = math !== child || classes.includes('math-display');
      found.push({ parent, index, source: textOf(math), display });
    });
  }
  return found;
}

/** Replaces each found math element by its typeset formula. */
export function typesetFormulas(found: readonly FoundFormula[]): void {
  for (const { parent, index, source, display } of found) {
    parent.children[index] = typesetFormula(source, display);
  }
}

export interface MarkdownTree {
  tree: Root;
  /** Typeset formulas in the tree. */
  formulas: number;
  /** Characters of typeset HTML in the tree: what the page must lay out beyond the markdown. */
  formulaCharacters: number;
  /** Elements and texts of the tree outside the formulas. */
  nodes: number;
}

function measure(root: Root): { nodes: number; formulaCharacters: number } {
  let nodes = 0;
  let formulaCharacters = 0;
  const stack: (Root | RootContent)[] = [root];
  while (stack.length > 0) {
    const node = stack.pop()!;
    nodes += 1;
    if (node.type === 'element') {
      const html = node.properties.dataKatex;
      if (typeof html === 'string') formulaCharacters += html.length;
      stack.push(...node.children);
    } else if (node.type === 'root') {
      stack.push(...node.children);
    }
  }
  return { nodes, formulaCharacters };
}

/** The HTML tree of a card text, its formulas not yet typeset. */
export function parseMarkdown(text: string, footnoteLabel: string): Root {
  const processor = processorFor(footnoteLabel);
  return processor.runSync(processor.parse(text)) as Root;
}

/** The tree of `parseMarkdown` with the found formulas typeset. */
export function typesetTree(root: Root, found: readonly FoundFormula[]): MarkdownTree {
  typesetFormulas(found);
  return { tree: root, formulas: found.length, ...measure(root) };
}

/** The HTML tree of a card text; `footnoteLabel` heads the footnotes in the page's language. */
export function markdownTree(text: string, footnoteLabel: string): MarkdownTree {
  const root = parseMarkdown(text, footnoteLabel);
  return typesetTree(root, findFormulas(root));
}

import type { Element, Root, RootContent } from 'hast';
import { soon } from './soon';

// Typeset formulas as detached DOM, parsed from KaTeX's HTML ahead of being shown: parsing is
// most of what a formula costs the page before layout (500 formulas: ~80 ms), so the answer's
// formulas are parsed while its question is shown, in tasks short enough to leave input free,
// and the reveal only moves them in (see fillInSlices).

/** Milliseconds of parsing in one task while nothing waits for it. */
const TASK_MS = 8;

/** The HTML of a typeset formula in the drawn tree, or undefined for any other node. */
export function formulaHtml(node: unknown): string | undefined {
  const properties = (node as { properties?: { dataKatex?: unknown } } | undefined)?.properties;
  return typeof properties?.dataKatex === 'string' ? properties.dataKatex : undefined;
}

/** An element holding the parsed formula `html`, not in the document. */
export function parseFormula(html: string): HTMLElement {
  const holder = document.createElement('span');
  holder.innerHTML = html;
  return holder;
}

/** The formula elements of `tree`, in document order (a formula met twice, twice). */
function formulaNodes(tree: Root): Element[] {
  const found: Element[] = [];
  const stack: (Root | RootContent)[] = [tree];
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.type !== 'root' && node.type !== 'element') continue;
    if (node.type === 'element' && formulaHtml(node) !== undefined) {
      found.push(node);
      continue;
    }
    for (let index = node.children.length - 1; index >= 0; index -= 1) {
      stack.push(node.children[index]!);
    }
  }
  return found;
}

/** The formulas parsed for one tree: each node's holders, taken one per drawn occurrence. */
export interface PreparedFormulas {
  take(node: unknown): HTMLElement | undefined;
}

// One tree at a time: the answer of the card shown. Its holders live until they are taken or
// another tree is prepared.
let prepared: {
  tree: Root;
  holders: Map<Element, HTMLElement[]>;
  stop: () => void;
  settled: Promise<void>;
} | null = null;

/**
 * Starts parsing the formulas of `tree` into detached elements, a short task at a time; a tree
 * prepared earlier and not yet drawn is dropped. Does nothing outside a document. The promise
 * settles when all are parsed or preparing stopped.
 */
export function prepareFormulaDom(tree: Root): Promise<void> {
  if (prepared?.tree === tree) return prepared.settled;
  prepared?.stop();
  prepared = null;
  const nodes = typeof document === 'undefined' ? [] : formulaNodes(tree);
  if (nodes.length === 0) return Promise.resolve();
  const holders = new Map<Element, HTMLElement[]>();
  let next = 0;
  let cancel = () => undefined as void;
  let settle = () => undefined as void;
  const settled = new Promise<void>((resolve) => {
    settle = resolve;
  });
  const task = () => {
    const start = performance.now();
    while (next < nodes.length && performance.now() - start < TASK_MS) {
      const node = nodes[next]!;
      const parsed = parseFormula(formulaHtml(node)!);
      const list = holders.get(node);
      if (list) list.push(parsed);
      else holders.set(node, [parsed]);
      next += 1;
    }
    if (next < nodes.length) cancel = soon(task);
    else settle();
  };
  const stop = () => {
    cancel();
    settle();
  };
  prepared = { tree, holders, stop, settled };
  cancel = soon(task);
  return settled;
}

/**
 * The formulas prepared for `tree`, for the view drawing it; preparing stops, and what is not
 * parsed yet is left to the view. Undefined when another tree was prepared.
 */
export function claimPreparedFormulas(tree: Root): PreparedFormulas | undefined {
  if (prepared?.tree !== tree) return undefined;
  const { holders, stop } = prepared;
  stop();
  prepared = null;
  return {
    take: (node) => {
      const list = holders.get(node as Element);
      return list?.shift();
    },
  };
}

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

/** The formulas parsed for one tree: a holder per drawn occurrence, taken by its HTML. */
export interface PreparedFormulas {
  has(html: string): boolean;
  take(html: string): HTMLElement | undefined;
}

/**
 * How long formulas parsed for a text stay once nothing prepares it any more (the question went
 * away): the answer shown at once claims them within a frame of its tree arriving.
 */
const KEPT_MS = 5_000;

/** The formulas of one text, parsed or queued. */
interface Pool {
  /** The text's key, or the tree itself when prepared from the tree alone. */
  owner: unknown;
  tree: Root | null;
  /** HTML yet to parse, and how often each is queued or parsed. */
  pending: string[];
  queued: Map<string, number>;
  holders: Map<string, HTMLElement[]>;
  cancel: () => void;
  /** Whether a task to parse is scheduled. */
  scheduled: boolean;
  drop: ReturnType<typeof setTimeout> | null;
  settled: Promise<void>;
  settle: () => void;
}

// One text at a time: the answer of the card shown. Its holders live until they are taken,
// another text is prepared, or `KEPT_MS` after it was let go.
let prepared: Pool | null = null;

function dropPrepared(): void {
  if (!prepared) return;
  prepared.cancel();
  if (prepared.drop !== null) clearTimeout(prepared.drop);
  prepared.settle();
  prepared = null;
}

/** The pool of `owner`, begun anew when another text was prepared. */
function poolOf(owner: unknown): Pool {
  if (prepared && prepared.owner === owner) return prepared;
  dropPrepared();
  let settle = () => undefined as void;
  const settled = new Promise<void>((resolve) => {
    settle = resolve;
  });
  prepared = {
    owner,
    tree: null,
    pending: [],
    queued: new Map(),
    holders: new Map(),
    cancel: () => undefined,
    scheduled: false,
    drop: null,
    settled,
    settle,
  };
  return prepared;
}

/** Parses the pending HTML of `pool`, a short task at a time, unless that is under way. */
function parseSoon(pool: Pool): void {
  if (pool.scheduled) return;
  pool.scheduled = true;
  pool.cancel = soon(() => {
    pool.scheduled = false;
    const start = performance.now();
    while (pool.pending.length > 0 && performance.now() - start < TASK_MS) {
      const html = pool.pending.pop()!;
      const parsed = parseFormula(html);
      const list = pool.holders.get(html);
      if (list) list.push(parsed);
      else pool.holders.set(html, [parsed]);
    }
    if (pool.pending.length > 0) parseSoon(pool);
    else if (pool.tree) pool.settle();
  });
}

/** Queues `count` more parses of `html`, beyond those queued already, first in line. */
function queue(pool: Pool, html: string, count: number): void {
  const queued = pool.queued.get(html) ?? 0;
  for (let more = queued; more < count; more += 1) pool.pending.push(html);
  if (count > queued) pool.queued.set(html, count);
}

/**
 * Starts parsing typeset formulas of the text `owner` (a helping worker's share, before the text
 * is parsed) into detached elements; a text prepared earlier and not yet drawn is dropped. Does
 * nothing outside a document.
 */
export function prepareFormulaHtml(owner: string, htmls: readonly string[]): void {
  if (typeof document === 'undefined' || htmls.length === 0) return;
  const pool = poolOf(owner);
  // Popped from the end: the share's first formulas first.
  for (let index = htmls.length - 1; index >= 0; index -= 1) queue(pool, htmls[index]!, 1);
  parseSoon(pool);
}

/**
 * Starts parsing the formulas of `tree`, the tree of the text `owner`, into detached elements, a
 * short task at a time, beside those parsed for it already; a text prepared earlier and not yet
 * drawn is dropped. Does nothing outside a document. The promise settles when all are parsed or
 * preparing stopped.
 */
export function prepareFormulaDom(tree: Root, owner: unknown = tree): Promise<void> {
  const nodes = typeof document === 'undefined' ? [] : formulaNodes(tree);
  if (nodes.length === 0) return Promise.resolve();
  const pool = poolOf(owner);
  if (pool.tree === tree) return pool.settled;
  pool.tree = tree;
  const occurrences = new Map<string, number>();
  for (const node of nodes) {
    const html = formulaHtml(node)!;
    occurrences.set(html, (occurrences.get(html) ?? 0) + 1);
  }
  // Document order, popped from the end.
  for (const [html, count] of [...occurrences].reverse()) queue(pool, html, count);
  parseSoon(pool);
  return pool.settled;
}

/** Whether formulas of the text `owner` are being prepared or wait to be claimed. */
export function preparesFor(owner: unknown): boolean {
  return prepared?.owner === owner;
}

/** Keeps the formulas prepared for the text `owner`, which is prepared again (shown anew). */
export function keepFormulas(owner: unknown): void {
  const pool = prepared;
  if (!pool || pool.owner !== owner || pool.drop === null) return;
  clearTimeout(pool.drop);
  pool.drop = null;
}

/**
 * Lets go of the formulas prepared for the text `owner` (its question went away): they are
 * dropped a little later unless its view claimed them.
 */
export function letGoOfFormulas(owner: unknown): void {
  const pool = prepared;
  if (!pool || pool.owner !== owner || pool.drop !== null) return;
  pool.drop = setTimeout(() => {
    if (prepared === pool) dropPrepared();
  }, KEPT_MS);
}

/**
 * The formulas prepared for `tree`, for the view drawing it; preparing stops, and what is not
 * parsed yet is left to the view. Undefined when another text was prepared.
 */
export function claimPreparedFormulas(tree: Root): PreparedFormulas | undefined {
  if (prepared?.tree !== tree) return undefined;
  const { holders } = prepared;
  dropPrepared();
  return {
    has: (html) => (holders.get(html)?.length ?? 0) > 0,
    take: (html) => holders.get(html)?.pop(),
  };
}

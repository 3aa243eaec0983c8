import type { Root } from 'hast';
import { BoundedCache } from './boundedCache';
import type { MarkdownRequest, MarkdownResponse, TypesetRequest } from './markdownMessages';
import { markdownTree, type MarkdownTree } from './markdownTree';
import { renderBudgetExcess } from './renderBudget';
import { fillShared, SHARE_FROM } from './shareFormulas';

// Card texts are parsed and typeset by their work, not by counted characters: a text goes to the
// markdown worker, which answers with its tree, and a text the worker has not finished within
// the time budget shows as plain text (the worker is ended and started anew). Short texts are
// parsed at once in the page, where their worst case stays within a frame.

/**
 * How long the worker may take to parse one text, and then to typeset its formulas. Parsing
 * time grows faster than the text for runs of delimiters (20,000 emphasis runs took 9 to 28 s)
 * and linearly for real texts (a 3,000-row table: under a second, 6 s on a machine under heavy
 * load). Each formula's work is bounded (sizes, macro expansions), so typesetting time grows
 * with their number: a sheet of 2,000 takes 1 to 4 s, 10 to 20 s under heavy load. The window
 * stays free meanwhile; the limits only decide when a text is given up on.
 */
export const RENDER_TIME_LIMIT_MS = 15_000;
export const TYPESET_TIME_LIMIT_MS = { base: 10_000, perFormula: 10 } as const;

/** Characters parsed at once in the page: 150 runs of delimiters, the worst case, take ~5 ms. */
export const IMMEDIATE_LIMIT = 300;

/**
 * What the page may lay out from one tree. The worker bounds the parsing; the drawing happens in
 * the window, so its size is what is bounded there (2,000 formulas hold ~6 MB of HTML).
 */
export const DRAW_LIMITS = { nodes: 100_000, formulaCharacters: 12_000_000 } as const;

export type MarkdownOutcome = { kind: 'tree'; tree: Root; formulas: number } | { kind: 'plain' };

const PLAIN: MarkdownOutcome = { kind: 'plain' };
const REFUSED = { outcome: PLAIN, weight: 1 };

// Trees already drawn, so that a card shown again (the answer after its question, an item
// selected anew) draws at once.
const outcomes = new BoundedCache<string, Weighed>(40_000_000, (entry) => entry.weight);

/** An outcome with the characters it holds, roughly. */
interface Weighed {
  outcome: MarkdownOutcome;
  weight: number;
}

/** The key of a text's outcome, by the text and its footnotes' heading. */
export const outcomeKey = (text: string, footnoteLabel: string) => `${footnoteLabel}\u0000${text}`;

function weighed(parsed: MarkdownTree, text: string): Weighed {
  if (
    parsed.nodes > DRAW_LIMITS.nodes ||
    parsed.formulaCharacters > DRAW_LIMITS.formulaCharacters
  ) {
    return REFUSED;
  }
  return {
    outcome: { kind: 'tree', tree: parsed.tree, formulas: parsed.formulas },
    weight: text.length + parsed.formulaCharacters + parsed.nodes * 64,
  };
}

/** The outcome known without waiting: over the structural budget, cached, or short. */
export function immediateOutcome(text: string, footnoteLabel: string): MarkdownOutcome | undefined {
  if (renderBudgetExcess(text) !== null) return PLAIN;
  const key = outcomeKey(text, footnoteLabel);
  const cached = outcomes.get(key);
  if (cached) return cached.outcome;
  if (text.length > IMMEDIATE_LIMIT) return undefined;
  let entry: Weighed;
  try {
    entry = weighed(markdownTree(text, footnoteLabel), text);
  } catch {
    entry = REFUSED;
  }
  outcomes.set(key, entry);
  return entry.outcome;
}

interface Job {
  key: string;
  text: string;
  footnoteLabel: string;
  waiters: Set<(outcome: MarkdownOutcome) => void>;
  /** Called with each helper's typeset HTML as it comes, before the text is finished. */
  shareWatchers: Set<(html: string[]) => void>;
}

const queued = new Map<string, Job>();
let worker: Worker | null = null;
let nextId = 1;

/** The text in the worker: its tree once parsed, and the HTML of its helpers' shares. */
interface Running {
  job: Job;
  id: number;
  timer: ReturnType<typeof setTimeout>;
  parsed?: MarkdownTree;
  /** The helpers' HTML by formula key. */
  typeset: Map<string, string>;
  /** Whether each helper answered. */
  answered: boolean[];
  /** Helpers yet to answer. */
  waiting: number;
}
let running: Running | null = null;

/**
 * Workers typesetting a share of a long text's formulas beside the one that parsed it: half the
 * cores but that one, at most three (on eight cores a sheet is typeset four ways), none on two
 * cores, where they would only compete with the window.
 */
export const HELPERS = Math.max(
  0,
  Math.min(3, Math.floor((globalThis.navigator?.hardwareConcurrency ?? 2) / 2) - 1),
);
const helpers: (Worker | null)[] = Array.from({ length: HELPERS }, () => null);

function startWorker(onMessage: (response: MarkdownResponse) => void): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    const started = new Worker(new URL('./markdown.worker.ts', import.meta.url), {
      type: 'module',
    });
    started.onmessage = (event: MessageEvent<MarkdownResponse>) => onMessage(event.data);
    // A worker that cannot load or fails outside a text gives up the text it holds.
    started.onerror = () => finishRunning(REFUSED, true);
    return started;
  } catch {
    return null;
  }
}

/** The helper at `index`, started on first use (and after it was ended). */
function helperAt(index: number): Worker | null {
  helpers[index] ??= startWorker((response) => answered(response, index));
  return helpers[index];
}

/**
 * Helpers idle this long are ended: each holds a typesetter and its cache in the page's memory,
 * and they start again within a sheet's parse when the next long text comes.
 */
const HELPERS_REST_MS = 60_000;
let helpersRest: ReturnType<typeof setTimeout> | null = null;

function restHelpersLater(): void {
  if (helpersRest !== null || helpers.every((helper) => helper === null)) return;
  helpersRest = setTimeout(() => {
    helpersRest = null;
    if (!running) endHelpers();
  }, HELPERS_REST_MS);
}

function keepHelpers(): void {
  if (helpersRest === null) return;
  clearTimeout(helpersRest);
  helpersRest = null;
}

function endHelpers(): void {
  helpers.forEach((helper, index) => {
    helper?.terminate();
    helpers[index] = null;
  });
}

function finishRunning(entry: Weighed, endWorker: boolean): void {
  if (!running) return;
  const { job, timer, waiting } = running;
  clearTimeout(timer);
  running = null;
  if (endWorker) {
    worker?.terminate();
    worker = null;
  }
  // Helpers still busy with this text would hold up the next one.
  if (endWorker || waiting > 0) endHelpers();
  // A text that ran out of time is remembered too: asked for again, it would hold up the texts
  // behind it for as long once more.
  outcomes.set(job.key, entry);
  for (const waiter of job.waiters) waiter(entry.outcome);
  pump();
}

const timedOut = () => finishRunning(REFUSED, true);

/** Finishes the running text once its tree and every helper's share are in. */
function finishWhenTypeset(current: Running): void {
  const { parsed, typeset, waiting, job } = current;
  if (!parsed || waiting > 0) return;
  const shared = fillShared(parsed.tree, typeset);
  if (shared === undefined) {
    finishRunning(REFUSED, false);
    return;
  }
  parsed.formulaCharacters += shared;
  finishRunning(weighed(parsed, job.text), false);
}

/** An answer of the parsing worker, or of the helper at `helper`. */
function answered(response: MarkdownResponse, helper?: number): void {
  if (!running || response.id !== running.id) return;
  const current = running;
  if ('error' in response) {
    finishRunning(REFUSED, false);
  } else if ('typeset' in response) {
    if (helper === undefined || current.answered[helper]) return;
    for (const [key, html] of response.typeset) current.typeset.set(key, html);
    const html = response.typeset.map(([, formula]) => formula);
    for (const watcher of current.job.shareWatchers) watcher(html);
    if (response.more) return;
    current.answered[helper] = true;
    current.waiting -= 1;
    finishWhenTypeset(current);
  } else if ('result' in response) {
    current.parsed = response.result;
    finishWhenTypeset(current);
  } else {
    clearTimeout(current.timer);
    current.timer = setTimeout(
      timedOut,
      TYPESET_TIME_LIMIT_MS.base + TYPESET_TIME_LIMIT_MS.perFormula * response.formulas,
    );
  }
}

/** Whether `text` has dollars enough for `SHARE_FROM` formulas. */
function mayShare(text: string): boolean {
  let dollars = 0;
  for (let at = text.indexOf('$'); at !== -1; at = text.indexOf('$', at + 1)) {
    dollars += 1;
    if (dollars >= SHARE_FROM * 2) return true;
  }
  return false;
}

function pump(): void {
  if (running) return;
  const job = queued.values().next().value;
  if (!job) {
    restHelpersLater();
    return;
  }
  keepHelpers();
  queued.delete(job.key);
  worker ??= startWorker((response) => answered(response));
  if (!worker) {
    // Without workers (a server render) nothing is parsed that could hold the page up.
    for (const waiter of job.waiters) waiter(PLAIN);
    pump();
    return;
  }
  const id = nextId++;
  const timer = setTimeout(timedOut, RENDER_TIME_LIMIT_MS);
  // A text that may share its formulas goes to the helpers too, which typeset their shares while
  // the worker parses it; the worker is told whether they do.
  const started = mayShare(job.text) ? HELPERS : 0;
  const shares = Array.from({ length: started }, (_, index) => helperAt(index));
  const helping = shares.every((helper) => helper !== null) ? shares.length : 0;
  running = { job, id, timer, typeset: new Map(), answered: [], waiting: helping };
  const request: MarkdownRequest = {
    id,
    text: job.text,
    footnoteLabel: job.footnoteLabel,
    helpers: helping,
  };
  worker.postMessage(request);
  for (let share = 0; share < helping; share += 1) {
    const typeset: TypesetRequest = { id, text: job.text, share, shares: helping };
    helpers[share]!.postMessage(typeset);
  }
}

/**
 * Asks the worker for the text's outcome; `done` is called once, unless `cancel` came first.
 * Texts wait in order; one asked for again while waiting is parsed once.
 */
export function requestOutcome(
  text: string,
  footnoteLabel: string,
  done: (outcome: MarkdownOutcome) => void,
  onShare?: (html: string[]) => void,
): () => void {
  const key = outcomeKey(text, footnoteLabel);
  let job = running?.job.key === key ? running.job : queued.get(key);
  if (!job) {
    job = { key, text, footnoteLabel, waiters: new Set(), shareWatchers: new Set() };
    queued.set(key, job);
  }
  const waiter = (outcome: MarkdownOutcome) => done(outcome);
  job.waiters.add(waiter);
  const watcher = onShare && ((html: string[]) => onShare(html));
  if (watcher) {
    job.shareWatchers.add(watcher);
    // A text asked for ahead (the next card's answer) may be typeset in good part when its
    // question shows: what the helpers sent so far is handed over at once.
    if (running?.job === job && running.typeset.size > 0) watcher([...running.typeset.values()]);
  }
  const owner = job;
  queueMicrotask(pump);
  return () => {
    owner.waiters.delete(waiter);
    if (watcher) owner.shareWatchers.delete(watcher);
    // A text nobody waits for any more is dropped before it reaches the worker.
    if (owner.waiters.size === 0 && queued.get(key) === owner) queued.delete(key);
  };
}

/**
 * Starts parsing a text that will be shown soon (an answer while its question is shown);
 * `ready` is called with its outcome, and `onShare` before it with the HTML of each share of
 * formulas a helper typeset.
 */
export function prepareOutcome(
  text: string,
  footnoteLabel: string,
  ready: (outcome: MarkdownOutcome) => void = () => undefined,
  onShare?: (html: string[]) => void,
): void {
  const immediate = immediateOutcome(text, footnoteLabel);
  if (immediate) ready(immediate);
  else requestOutcome(text, footnoteLabel, ready, onShare);
}

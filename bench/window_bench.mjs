// The program in its real window on a large collection (100,000 cards, 1,000,000 reviews in a
// database the program created), driven through WebDriver under Xvfb as the end-to-end tests
// are. Prints, as medians over alternating visits: each screen from the click to its content
// painted, against the same SQL (recorded from the page's own calls) in the sqlite3 shell; a
// rating to the next card painted; a search keystroke against a bare input in the same page;
// and the memory (PSS and USS) of the program and its WebKit processes after the screens, after
// the deck detail and the keystrokes (before the ratings) and after 200 ratings; and the first
// rating and screen after an idle spell, once the page has given its memory back. On the first
// collection size a second program, started with the page's own release switched off
// (KORVAN_DEDOD_NO_PAGE_RELEASE=1), runs the same road: its memory and first steps after idle
// are printed beside the first program's, showing what WebKit's public memory-pressure settings
// reach alone. Goals: screens ≤ 300 ms, next card ≤ 100 ms, keystroke ≤ 2× the bare input,
// memory ≤ 300 MB.
// Run: node bench/window_bench.mjs [visits] (after a build).
import { execFileSync } from 'node:child_process';
import { copyFile, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { createAppEnv, IDENTIFIER, REPO } from '../e2e/harness/app-env.mjs';
import { startDisplay } from '../e2e/harness/display.mjs';
import { median, startProgram } from './program_session.mjs';

const VISITS = Math.max(1, Number(process.argv[2] ?? 7));
const RATINGS = 200;
const KEYSTROKES = 9;
const SEARCH_TEXT = 'deck 1 x';
const DECKS = 40;
// The collection sizes, each in a program of its own: a large collection and a lifetime one.
// KORVAN_WINDOW_BENCH_SIZES=cards:reviews[,…] picks others.
const SIZES = (process.env.KORVAN_WINDOW_BENCH_SIZES ?? '100000:1000000,300000:3000000')
  .split(',')
  .map((size) => {
    const [cards, reviews] = size.split(':').map(Number);
    return { cards, reviews };
  });
// Ratings with a pause before each: long enough for the live figures' reload to run between them.
const PAUSED_RATINGS = 30;
const RATING_PAUSE_MS = 1500;

// The overview benchmark's collection: a tenth never scheduled, the others due from days ago
// to weeks ahead; reviews on every day of the last two years, stored in time order as the
// program writes them. Each card has its basic note.
const STATE =
  '{"due":"2026-12-20T10:00:00.000Z","stability":12.3,"difficulty":5.4,"elapsed_days":3,' +
  '"scheduled_days":12,"learning_steps":0,"reps":7,"lapses":1,"state":2,' +
  '"last_review":"2026-12-08T10:00:00.000Z"}';
const LOG =
  '{"rating":3,"state":2,"due":"2026-12-20T10:00:00.000Z","stability":12.3,"difficulty":5.4,' +
  '"elapsed_days":3,"last_elapsed_days":2,"scheduled_days":12,"learning_steps":0,' +
  '"review":"2026-12-08T10:00:00.000Z"}';

const sqlText = (value) => `'${String(value).replaceAll("'", "''")}'`;

/** Fills the program's own database: indexes and the review trigger rebuilt after the rows. */
async function fillCollection(file, { cards: CARDS, reviews: REVIEWS }) {
  const shell = (script) =>
    execFileSync('sqlite3', ['-bail', file], { input: script, maxBuffer: 1 << 26 }).toString();
  const objects = JSON.parse(
    shell(
      `.mode json\nSELECT type, name, sql FROM sqlite_master WHERE tbl_name IN ('cards', 'reviews')
       AND type IN ('index', 'trigger') AND sql IS NOT NULL;`,
    ) || '[]',
  );
  const steps = JSON.parse(
    await readFile(new URL('../ui/data/schema-steps.json', import.meta.url), 'utf8'),
  );
  // The summaries' fills, each run when its table is empty, in their order (the decks' summary
  // adds up the cards').
  const summaryFills = steps.filter(
    (step) => step.sql?.startsWith('INSERT INTO') && step.sql.includes('THEN 0 ELSE -1 END)'),
  );
  if (summaryFills.length < 3) throw new Error('no summary fills among the schema steps');
  // The triggers on reviews go (each keeps a summary); the note trigger checks each card's note.
  const dropped = objects.filter(
    (object) => object.type === 'index' || object.name.startsWith('trg_reviews_'),
  );
  const values = {
    decks: DECKS,
    cards: CARDS,
    reviews: REVIEWS,
    card_state: sqlText(STATE),
    review_log: sqlText(LOG),
  };
  const collection = (
    await readFile(new URL('./large_collection.sql', import.meta.url), 'utf8')
  ).replace(/\{(\w+)\}/g, (whole, name) => String(values[name] ?? whole));
  shell(`PRAGMA foreign_keys = OFF;
BEGIN;
${dropped.map((object) => `DROP ${object.type.toUpperCase()} ${object.name};`).join('\n')}
${collection}
${dropped.map((object) => `${object.sql};`).join('\n')}
${summaryFills.map((step) => `${step.sql};`).join('\n')}
UPDATE app_settings SET onboarding_completed = 1, language = 'en', theme = 'dark' WHERE id = 1;
COMMIT;
`);
}

/** The value that `share` (0 to 1) of the values do not exceed (nearest rank). */
const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil(share * sorted.length) - 1)];
};

// ---- the page ----

/**
 * In the page: runs `act` (a function body), then reports the milliseconds until `ready` (a
 * function body, checked after every DOM change) answers true and until the frame after it was
 * painted (two animation frames later), with the calls the page made meanwhile. The bodies are
 * written into the script, as a page's content policy may refuse to compile text.
 */
const measureScript = (act, ready) => `
const done = arguments[arguments.length - 1];
const act = () => { ${act} };
const ready = () => { ${ready} };
window.korvanCallTrace = [];
const start = performance.now();
let finished = false;
const finish = () => {
  if (finished || !ready()) return;
  finished = true;
  observer.disconnect();
  const dom = performance.now() - start;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    const calls = window.korvanCallTrace;
    window.korvanCallTrace = undefined;
    done({ dom, painted: performance.now() - start, calls });
  }));
};
const observer = new MutationObserver(finish);
observer.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
act();
finish();
setTimeout(() => {
  if (finished) return;
  observer.disconnect();
  done({ error: 'timed out', text: (document.querySelector('main')?.innerText ?? '').slice(0, 400) });
}, 25000);
`;

async function measure(driver, act, ready) {
  const result = await driver.executeAsync(measureScript(act, ready));
  if (result?.error)
    throw new Error(`${result.error}: ${ready}\nThe screen showed: ${result.text}`);
  return result;
}

const RATING_BATCH = 20;

/** In the page: `count` ratings of the running session; resolves with each one's times. */
const RATE_IN_PAGE = `
const [count, pauseMs, done] = arguments;
const reveal = () => document.querySelector('main button:has(svg.lucide-eye)');
const good = () =>
  [...document.querySelectorAll('main button')].find((b) => b.textContent.startsWith('Good'));
const counter = () => document.querySelector('[data-testid=session-counter]')?.textContent ?? '';
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const until = async (check) => {
  const deadline = performance.now() + 20000;
  while (!check()) {
    if (performance.now() > deadline) throw new Error('timed out');
    await new Promise((resolve) => {
      const observer = new MutationObserver(() => { observer.disconnect(); resolve(); });
      observer.observe(document.body, { childList: true, subtree: true, characterData: true });
      setTimeout(() => { observer.disconnect(); resolve(); }, 100);
    });
  }
};
(async () => {
  const times = [];
  for (let i = 0; i < count; i += 1) {
    await until(reveal);
    reveal().click();
    await until(good);
    if (pauseMs > 0) await new Promise((resolve) => setTimeout(resolve, pauseMs));
    await frame();
    const before = counter();
    const start = performance.now();
    good().click();
    await until(() => counter() !== before && reveal() !== null);
    const dom = performance.now() - start;
    await frame();
    await frame();
    times.push({ dom, painted: performance.now() - start });
  }
  return times;
})().then(
  (times) => done({ times }),
  (error) => done({ error: String(error), text: (document.querySelector('main')?.innerText ?? '').slice(0, 400) }),
);
`;

const clickNav = (label) =>
  `[...document.querySelectorAll('nav button')].find((b) => b.textContent.trim() === ${JSON.stringify(label)}).click();`;
const present = (selector) =>
  `return document.querySelector(${JSON.stringify(selector)}) !== null;`;

const SCREENS = [
  { name: 'dashboard', label: 'Overview', ready: present('main [data-slot=deck-tile]') },
  { name: 'learning hub', label: 'Study', ready: present('main input[type=search]') },
  {
    name: 'decks screen',
    label: 'Decks',
    // Its areas, with their deck and card counts (an area opens on a click).
    ready: `return (document.querySelector('main')?.textContent ?? '').includes(' decks · ');`,
  },
  { name: 'statistics', label: 'Statistics', ready: present('main [data-slot=deck-row]') },
];

// ---- the sqlite3 shell ----

/** The statement with its values written in: `?` in order, `$N` by number. */
function inline(query, values = []) {
  const literal = (value) =>
    value === null || value === undefined
      ? 'NULL'
      : typeof value === 'number'
        ? String(value)
        : typeof value === 'boolean'
          ? String(Number(value))
          : sqlText(typeof value === 'string' ? value : JSON.stringify(value));
  let next = 0;
  return query.replace(/\?|\$(\d+)/g, (match, number) =>
    literal(number ? values[Number(number) - 1] : values[next++]),
  );
}

/** The SQL of a screen's calls, as one script for the shell. */
const scriptOf = (calls) =>
  calls
    .filter((call) => call.cmd === 'plugin:sql|select' || call.cmd === 'plugin:sql|execute')
    .map((call) => `${inline(call.args.query.trim().replace(/;$/, ''), call.args.values)};`)
    .join('\n');

/** Median wall time of the script in a fresh sqlite3 shell, less the shell's own start. */
async function shellMedian(file, script, scratch) {
  const scriptFile = path.join(scratch, 'screen.sql');
  await writeFile(scriptFile, script);
  const emptyFile = path.join(scratch, 'empty.sql');
  await writeFile(emptyFile, 'SELECT 1;');
  const run = (input) => {
    const start = performance.now();
    execFileSync('sqlite3', [file, `.read ${input}`], { stdio: ['ignore', 'ignore', 'inherit'] });
    return performance.now() - start;
  };
  const runs = Math.max(VISITS, 7);
  const empty = median(Array.from({ length: runs }, () => run(emptyFile)));
  return median(Array.from({ length: runs }, () => run(scriptFile))) - empty;
}

// ---- memory ----

/** The program and every process it started (WebKit's web and network processes). */
async function processTree(root) {
  const parents = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (fields[0] !== 'Z') parents.set(Number(entry), Number(fields[1]));
    } catch {
      // Ended while we looked.
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i += 1) {
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  }
  return tree;
}

/** PSS (shared pages split among their users) and USS (pages of this process alone), in MB. */
async function memoryOf(root) {
  const rows = [];
  for (const pid of await processTree(root)) {
    try {
      const name = (await readFile(`/proc/${pid}/comm`, 'utf8')).trim();
      const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
      const field = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      rows.push({
        name: pid === root ? 'program' : name,
        pss: field('Pss') / 1024,
        uss: (field('Private_Clean') + field('Private_Dirty')) / 1024,
      });
    } catch {
      // Ended while we looked.
    }
  }
  return rows;
}

/** How often the page has given its memory back so far (the log says so each time). */
function releasesIn(driver) {
  return driver.output().split('the page gave its memory back').length - 1;
}

/**
 * The memory once the page has been idle for a few seconds: WebKit collects garbage and hands
 * freed pages back on timers, so a reading right after the last click counts what is already
 * garbage.
 */
async function settledMemoryOf(root) {
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  return memoryOf(root);
}

const SETTLE_MS = 10_000;

const total = (rows, key) => rows.reduce((sum, row) => sum + row[key], 0);

// ---- the run ----

// The points at which the memory is read, each under its key in a run's figures.
const MEMORY_POINTS = [
  ['after the screens', 'afterScreens'],
  ['before the ratings', 'beforeRatings'],
  [`after ${RATINGS} ratings`, 'afterRatings'],
];

// The page's own release (the call into WebKit after an idle spell) switched off: WebKit's public
// memory-pressure settings alone act. A second program runs so on the first collection size,
// on every size with KORVAN_WINDOW_BENCH_COMPARE=all.
const NO_PAGE_RELEASE_VARIABLE = 'KORVAN_DEDOD_NO_PAGE_RELEASE';
const NO_PAGE_RELEASE = { [NO_PAGE_RELEASE_VARIABLE]: '1' };
const COMPARED_ON_EVERY_SIZE = process.env.KORVAN_WINDOW_BENCH_COMPARE === 'all';

const out = (line) => process.stdout.write(`${line}\n`);

// Each time the page gives its memory back, the log says so.
const PAGE_MEMORY_LOG = { G_MESSAGES_DEBUG: 'shell-page-memory' };

async function main() {
  for (const [index, size] of SIZES.entries()) {
    await benchSize(size, COMPARED_ON_EVERY_SIZE || index === 0);
  }
}

async function benchSize(size, compared) {
  const { cards: CARDS, reviews: REVIEWS } = size;
  const display = await startDisplay();
  const appEnv = await createAppEnv(display);
  const file = path.join(appEnv.configHome, IDENTIFIER, 'korvan-learn.db');
  const filled = `${file}.filled`;
  let driver;
  try {
    // The program makes its database on a first start; the rows go into that file.
    driver = await startProgram(appEnv.env, PAGE_MEMORY_LOG);
    await driver.stop();
    driver = undefined;
    const filling = performance.now();
    await fillCollection(file, size);
    out(
      `[window bench] ${CARDS} cards, ${REVIEWS} reviews, ${DECKS} decks ` +
        `(filled in ${((performance.now() - filling) / 1000).toFixed(0)} s); load ${loadAverage()}`,
    );
    // The second program starts from the same rows, not from the first one's ratings.
    if (compared) await copyFile(file, filled);

    const withRelease = await driveProgram(appEnv.env, PAGE_MEMORY_LOG);
    await report(withRelease, size, file, appEnv.home);
    if (compared) {
      await copyFile(filled, file);
      await Promise.all(['-wal', '-shm'].map((suffix) => rm(`${file}${suffix}`, { force: true })));
      const publicOnly = await driveProgram(appEnv.env, { ...PAGE_MEMORY_LOG, ...NO_PAGE_RELEASE });
      reportModes(size, withRelease, publicOnly);
    }
    out(`load ${loadAverage()}`);
  } finally {
    await driver?.stop();
    await appEnv.cleanup();
    await display.stop();
  }
}

/**
 * One program on the filled collection, started with `extraEnv`, driven through the screens,
 * the searches, the deck detail, the ratings and the idle spells; its figures.
 */
async function driveProgram(env, extraEnv) {
  const driver = await startProgram(env, extraEnv);
  try {
    await driver.waitFor(`document.querySelector('main [data-slot=deck-tile]') !== null`, {
      timeout: 120_000,
      message: 'the dashboard on the large collection',
    });
    const [program] = await driver.programPids();

    // Screens, each visited from another, in turns.
    const times = new Map(SCREENS.map((screen) => [screen.name, []]));
    const calls = new Map();
    for (let visit = 0; visit < VISITS + 1; visit += 1) {
      for (const screen of [...SCREENS.slice(1), SCREENS[0]]) {
        const result = await measure(driver, clickNav(screen.label), screen.ready);
        // The first round loads each screen's chunk and warms the caches; it is not counted.
        if (visit === 0) continue;
        times.get(screen.name).push(result);
        if (!calls.has(screen.name)) calls.set(screen.name, result.calls);
      }
    }
    const afterScreens = await settledMemoryOf(program);

    // The deck detail and the two search fields against a bare input in the same page.
    await measure(driver, clickNav('Decks'), SCREENS[2].ready);
    const typeInto = (selector, text) => `
      const field = document.querySelector(${JSON.stringify(selector)});
      field.focus();
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      setter.call(field, field.value + ${JSON.stringify(text)});
      field.dispatchEvent(new Event('input', { bubbles: true }));`;
    // A key press goes through the editor instead: WebKit then repaints the field alone, while
    // a value set into a focused field (as above) repaints the whole window.
    const typeThroughEditor = (selector, text) => `
      const field = document.querySelector(${JSON.stringify(selector)});
      field.focus();
      if (${JSON.stringify(text)}) document.execCommand('insertText', false, ${JSON.stringify(text)});`;
    const keystrokes = async (selector, type = typeInto, ready = 'return true;') => {
      const result = [];
      await measure(driver, type(selector, ''), 'return true;');
      for (const char of SEARCH_TEXT.slice(0, KEYSTROKES)) {
        result.push((await measure(driver, type(selector, char), ready)).painted);
      }
      await driver.execute(
        `const field = document.querySelector(arguments[0]);
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '');
         field.dispatchEvent(new Event('input', { bubbles: true }));`,
        [selector],
      );
      return result;
    };
    await driver.execute(
      `const bare = document.createElement('input');
       bare.id = 'bench-bare-input';
       bare.style.cssText = 'position:fixed;top:0;left:0;width:120px;z-index:99999';
       document.body.append(bare);`,
    );
    const bare = await keystrokes('#bench-bare-input');
    const decksSearch = await keystrokes('main input[type=search]');
    const bareTyped = await keystrokes('#bench-bare-input', typeThroughEditor);
    const decksSearchTyped = await keystrokes('main input[type=search]', typeThroughEditor);
    // The decks screen may show its results a frame or more after the field: to those painted.
    const decksResults = await keystrokes(
      'main input[type=search]',
      typeInto,
      `return !document.querySelector('main [aria-busy=true]');`,
    );
    const detail = [];
    for (let visit = 0; visit < VISITS + 1; visit += 1) {
      await measure(driver, clickNav('Overview'), SCREENS[0].ready);
      await measure(driver, clickNav('Decks'), SCREENS[2].ready);
      await measure(
        driver,
        `document.querySelector('main [aria-expanded=false]')?.click();`,
        present('main [data-testid=deck-grip]'),
      );
      const opened = await measure(
        driver,
        `[...document.querySelectorAll('main button')].find((b) => b.textContent.trim() === 'Open').click();`,
        `return (document.querySelector('main [role=listbox]')?.children.length ?? 0) > 2;`,
      );
      if (visit > 0) detail.push(opened);
    }
    const detailSearch = await keystrokes('main input[type=search]');
    const bareAgain = await keystrokes('#bench-bare-input');
    await driver.execute(`document.getElementById('bench-bare-input')?.remove();`);
    // Apart from the ratings' share: the deck detail's visits and the keystrokes come first.
    const beforeRatings = await settledMemoryOf(program);

    // Ratings: a scheduled session of the nearest deck, each card revealed and rated Good.
    await measure(driver, clickNav('Overview'), SCREENS[0].ready);
    await measure(
      driver,
      `document.querySelector('main [data-slot=deck-tile]').click();`,
      present('main button:has(svg.lucide-eye)'),
    );
    // In the page, a batch at a time: each card revealed, then rated Good, timed from the click
    // to the next card's question painted.
    const ratings = [];
    for (let batch = 0; batch < RATINGS / RATING_BATCH; batch += 1) {
      const result = await driver.executeAsync(RATE_IN_PAGE, [RATING_BATCH, 0]);
      if (result.error) throw new Error(`${result.error}; the screen showed: ${result.text}`);
      ratings.push(...result.times);
    }
    // The same with a pause before each rating, in which the live figures reload.
    const pausedRatings = [];
    for (let batch = 0; batch < PAUSED_RATINGS / 10; batch += 1) {
      const result = await driver.executeAsync(RATE_IN_PAGE, [10, RATING_PAUSE_MS]);
      if (result.error) throw new Error(`${result.error}; the screen showed: ${result.text}`);
      pausedRatings.push(...result.times);
    }
    let releasesSeen = releasesIn(driver);
    const afterRatings = await settledMemoryOf(program);

    // After an idle spell the page may have given its memory back, compiled code included:
    // the first step after a release pays for that once. Each step comes after a spell.
    const afterIdle = [];
    const idleStep = async (name, step) => {
      const result = await step();
      const released = releasesIn(driver) > releasesSeen;
      afterIdle.push({ name, painted: result.painted, released });
      releasesSeen = releasesIn(driver);
    };
    await idleStep('next card', async () => {
      const rated = await driver.executeAsync(RATE_IN_PAGE, [1, 0]);
      if (rated.error) throw new Error(`${rated.error}; the screen showed: ${rated.text}`);
      return rated.times[0];
    });
    for (const screen of [...SCREENS.slice(1), SCREENS[0]]) {
      await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
      await idleStep(screen.name, () => measure(driver, clickNav(screen.label), screen.ready));
    }
    const releases = releasesIn(driver);
    return {
      times,
      calls,
      detail,
      ratings,
      pausedRatings,
      afterIdle,
      releases,
      searches: {
        bare,
        bareAgain,
        decksSearch,
        detailSearch,
        decksResults,
        bareTyped,
        decksSearchTyped,
      },
      memory: { afterScreens, beforeRatings, afterRatings },
    };
  } finally {
    await driver.stop();
  }
}

/** The figures of the program with the page's release, each against its goal. */
async function report(figures, { cards: CARDS }, file, scratch) {
  const { times, calls, detail, ratings, pausedRatings, afterIdle, releases, searches, memory } =
    figures;
  const { bare, bareAgain, decksSearch, detailSearch, decksResults, bareTyped, decksSearchTyped } =
    searches;
  // The same SQL in the shell, on the same file.
  out(`screens, click to content painted, median of ${VISITS} visits (goal ≤ 300 ms)`);
  for (const screen of SCREENS) {
    const results = times.get(screen.name);
    const painted = median(results.map((result) => result.painted));
    const dom = median(results.map((result) => result.dom));
    const script = scriptOf(calls.get(screen.name) ?? []);
    // KORVAN_WINDOW_BENCH_SQL=<folder> keeps each screen's script for a closer look.
    if (process.env.KORVAN_WINDOW_BENCH_SQL) {
      await writeFile(
        path.join(process.env.KORVAN_WINDOW_BENCH_SQL, `${screen.name.replaceAll(' ', '-')}.sql`),
        script,
      );
    }
    const shell = await shellMedian(file, script, scratch);
    const statements = script.split('\n').filter((line) => line.endsWith(';')).length;
    out(
      `  ${screen.name.padEnd(14)} painted ${painted.toFixed(0).padStart(5)} ms ` +
        `(in the DOM at ${dom.toFixed(0)}), sqlite3 shell ${shell.toFixed(0)} ms ` +
        `for its ${statements} statements: ${(painted / Math.max(shell, 1)).toFixed(2)}×`,
    );
  }
  const detailPainted = median(detail.map((result) => result.painted));
  out(
    `  ${'deck detail'.padEnd(14)} painted ${detailPainted.toFixed(0).padStart(5)} ms ` +
      `(in the DOM at ${median(detail.map((result) => result.dom)).toFixed(0)}), ` +
      `${CARDS / DECKS} cards`,
  );
  const next = median(ratings.map((result) => result.painted));
  out(
    `rating → next card painted: median ${next.toFixed(0)} ms over ${RATINGS} ratings ` +
      `(in the DOM at ${median(ratings.map((result) => result.dom)).toFixed(0)}; goal ≤ 100 ms)`,
  );
  // The slow tail: a rating whose write waits behind other queries shows here first.
  const tail = (key) =>
    percentile(
      ratings.map((result) => result[key]),
      0.9,
    ).toFixed(0);
  out(`  90th percentile: painted ${tail('painted')} ms (in the DOM at ${tail('dom')})`);
  const paused = pausedRatings.map((result) => result.painted);
  out(
    `  with ${RATING_PAUSE_MS} ms before each rating: median ${median(paused).toFixed(0)} ms, ` +
      `90th percentile ${percentile(paused, 0.9).toFixed(0)} ms over ${paused.length} ratings`,
  );
  out(
    `the first step after ${SETTLE_MS / 1000} s idle, painted (* after the page gave its ` +
      `memory back): ` +
      afterIdle
        .map((step) => `${step.name} ${step.painted.toFixed(0)}${step.released ? '*' : ''}`)
        .join(', ') +
      ' ms',
  );
  const bareMs = median([...bare, ...bareAgain]);
  out(
    `search keystroke to painted, median of ${Math.min(KEYSTROKES, SEARCH_TEXT.length)} (goal ≤ 2× a bare input)`,
  );
  out(`  bare input     ${bareMs.toFixed(0)} ms`);
  for (const [name, values] of [
    ['decks screen', decksSearch],
    ['deck detail', detailSearch],
  ]) {
    const ms = median(values);
    out(`  ${name.padEnd(14)} ${ms.toFixed(0)} ms, ${(ms / bareMs).toFixed(2)}× the bare input`);
  }
  out(
    `  decks screen, each key: ${decksSearch.map((ms) => ms.toFixed(0)).join(', ')} ms; ` +
      `to its results painted: ${decksResults.map((ms) => ms.toFixed(0)).join(', ')} ms ` +
      `(median ${median(decksResults).toFixed(0)})`,
  );
  const bareTypedMs = median(bareTyped);
  const decksTypedMs = median(decksSearchTyped);
  out(
    `  typed through the editor, as a key press is: bare input ${bareTypedMs.toFixed(0)} ms, ` +
      `decks screen ${decksTypedMs.toFixed(0)} ms, ${(decksTypedMs / bareTypedMs).toFixed(2)}×`,
  );
  out(`memory of the program and its WebKit processes, ${SETTLE_MS / 1000} s after the last step`);
  out('(MB; PSS shares pages with any other WebKit process on the machine, USS counts the');
  out(`pages of these processes alone; the page gave its memory back ${releases} times)`);
  for (const [when, key] of MEMORY_POINTS) {
    const rows = memory[key];
    out(
      `  ${when.padEnd(19)} ` +
        rows.map((row) => `${row.name} ${row.pss.toFixed(0)}/${row.uss.toFixed(0)}`).join(', ') +
        `; together PSS ${total(rows, 'pss').toFixed(0)}, USS ${total(rows, 'uss').toFixed(0)}` +
        ' (goal ≤ 300)',
    );
  }
  // The backup of this collection restored over it, by the backend in a process of its own.
  const restored = execFileSync(
    path.join(REPO, 'build', 'bench', 'backup_restore_bench'),
    ['--collection', file],
    { maxBuffer: 1 << 20 },
  ).toString();
  out(restored.trim());
}

/** The memory and the first steps after idle of the two programs, side by side. */
function reportModes({ cards: CARDS }, withRelease, publicOnly) {
  const modes = [withRelease, publicOnly];
  const row = (what, values, goal) =>
    out(`  ${what.padEnd(38)}${values.map((value) => value.padStart(18)).join('')}  ${goal}`);
  out(
    `the page's own release against WebKit's memory-pressure settings alone ` +
      `(${NO_PAGE_RELEASE_VARIABLE}=1), ${CARDS} cards, each in a program of its own`,
  );
  row('', ['with the release', 'settings alone'], 'goal');
  for (const [when, key] of MEMORY_POINTS) {
    row(
      `memory ${when}, PSS/USS MB`,
      modes.map(({ memory }) =>
        [total(memory[key], 'pss'), total(memory[key], 'uss')].map((mb) => mb.toFixed(0)).join('/'),
      ),
      '≤ 300',
    );
  }
  row(
    'the page gave its memory back',
    modes.map(({ releases }) => `${releases} times`),
    '',
  );
  row(
    'rating → next card, median ms',
    modes.map(({ ratings }) => median(ratings.map((result) => result.painted)).toFixed(0)),
    '≤ 100',
  );
  for (const [index, step] of withRelease.afterIdle.entries()) {
    row(
      `${step.name} after ${SETTLE_MS / 1000} s idle, ms`,
      modes.map(({ afterIdle }) => {
        const { painted, released } = afterIdle[index];
        return `${painted.toFixed(0)}${released ? '*' : ''}`;
      }),
      step.name === 'next card' ? '≤ 100' : '≤ 300',
    );
  }
  out('  (* the page had given its memory back in the idle spell before)');
}

function loadAverage() {
  try {
    return execFileSync('cat', ['/proc/loadavg']).toString().split(' ').slice(0, 3).join(' ');
  } catch {
    return '?';
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});

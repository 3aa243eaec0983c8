// Formula sheets in the real window, driven through WebDriver under Xvfb as the end-to-end tests
// are: a study card whose answer is a table of integrals with 100, 500 or 2,000 inline formulas,
// against the same card with the formulas as plain text. Prints, as medians over visits (each
// visit a card of its own, so that no cache of an earlier visit helps), the time from the reveal
// click to the answer typeset as the learner sees it (all its rows, every formula on the screen
// typeset and laid out) and painted; the time until every formula is in the page (those further
// down are filled in after the first screen, and laid out as they come near it); and the longest
// frame meanwhile (the longest gap between animation frames from the click until both). Goals:
// the answer typeset ≤ 2× the plain card at 500 formulas, no frame longer than 100 ms.
// Run: node bench/formula_bench.mjs [visits] (after a build).
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { createAppEnv, IDENTIFIER } from '../e2e/harness/app-env.mjs';
import { startDisplay } from '../e2e/harness/display.mjs';
import { median, startProgram } from './program_session.mjs';
import { integralSheet, writeSheetDecks } from '../e2e/harness/formulaSheets.mjs';

const VISITS = Math.max(1, Number(process.argv[2] ?? 3));
/** How long the question is read before the reveal, in the second series (ms). */
const READING_MS = 3_000;
const SIZES = [100, 500, 2_000];

/** Cards revealed at once, and after the question was read (its answer parsed meanwhile). */
const SERIES = [
  { withMath: true, reading: 0 },
  { withMath: false, reading: 0 },
  { withMath: true, reading: READING_MS },
  { withMath: false, reading: READING_MS },
];

const deckName = (formulas, { withMath, reading }, visit) =>
  `Blatt-${String(formulas).padStart(4, '0')}-${withMath ? 'tex' : 'txt'}-${reading ? 'r' : 'n'}-${visit}`;

/** One deck per size, kind and visit, each with one new card holding its own sheet. */
function fillCollection(file) {
  const decks = [];
  for (let visit = 0; visit < VISITS + 1; visit += 1) {
    for (const formulas of SIZES) {
      for (const [index, series] of SERIES.entries()) {
        const name = deckName(formulas, series, visit);
        // Each visit and series typesets formulas of its own.
        const back = integralSheet(
          formulas,
          series.withMath,
          (visit * 4 + index) * 10_000 + formulas,
        );
        decks.push({ name, front: `Formelblatt ${name}`, back });
      }
    }
  }
  writeSheetDecks(file, decks);
}

/**
 * In the page: reveals the shown card and reports the milliseconds until the answer shows its
 * `rows` rows with the formulas on the screen typeset (or, for the plain card, its table with
 * nothing parsing) and the frame after it was painted, until all `formulas` are in the page and
 * painted, and the longest gap between animation frames meanwhile.
 */
const REVEAL_IN_PAGE = `
const [formulas, rows, done] = arguments;
const answer = () => document.querySelector('main [data-testid=basic-answer]');
// On the screen: within the window and the answer's own box, which scrolls a long answer.
const onScreen = (element) => {
  const box = element.getBoundingClientRect();
  const shown = answer().getBoundingClientRect();
  return box.bottom > Math.max(0, shown.top) && box.top < Math.min(window.innerHeight, shown.bottom);
};
// The answer as the learner sees it: its table with all rows, every formula on the screen
// typeset and laid out (those further down may still be filled in).
const screenReady = () => {
  const shown = answer();
  if (!shown) return false;
  if (shown.querySelector('[role=note]')) return 'plain';
  if (shown.querySelectorAll('tbody tr').length !== rows) return false;
  if (!formulas) return !shown.querySelector('[aria-busy=true]');
  const visible = [...shown.querySelectorAll('.korvan-learn-math')].filter(onScreen);
  return visible.length > 0 && visible.every((formula) =>
    formula.querySelector('.katex') && !formula.classList.contains('korvan-learn-math-far'));
};
// Every formula of the answer in the page, nothing parsing.
const allReady = () => {
  const shown = answer();
  if (!shown || shown.querySelector('[aria-busy=true]')) return false;
  return shown.querySelectorAll('.katex').length === formulas;
};
const reveal = document.querySelector('main button:has(svg.lucide-eye)');
let last = performance.now();
let longest = 0;
let frames = true;
const tick = (now) => {
  longest = Math.max(longest, now - last);
  last = now;
  if (frames) requestAnimationFrame(tick);
};
requestAnimationFrame((now) => { last = now; requestAnimationFrame(tick); });
const start = performance.now();
const result = {};
const afterTwoFrames = (then) => requestAnimationFrame(() => requestAnimationFrame(then));
const end = () => {
  if (!('painted' in result) || !('allPainted' in result) || result.ended) return;
  result.ended = true;
  observer.disconnect();
  frames = false;
  done({ ...result, longest: Math.max(longest, performance.now() - last) });
};
const check = () => {
  if (!('dom' in result)) {
    const state = screenReady();
    if (state) {
      result.dom = performance.now() - start;
      result.fellBack = state === 'plain';
      afterTwoFrames(() => { result.painted = performance.now() - start; end(); });
    }
  }
  if (!('allDom' in result) && 'dom' in result && (result.fellBack || allReady())) {
    result.allDom = performance.now() - start;
    afterTwoFrames(() => { result.allPainted = performance.now() - start; end(); });
  }
};
const observer = new MutationObserver(check);
observer.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
reveal.click();
check();
setTimeout(() => {
  if (result.ended) return;
  observer.disconnect();
  frames = false;
  // WebDriver gives a script 60 s: a sheet not typeset by then counts as unfinished.
  const shown = document.querySelector('main [data-testid=basic-answer]');
  done({ unfinished: true, longest, typeset: shown?.querySelectorAll('.katex').length ?? 0 });
}, 55000);
`;

const buttonNamed = (text) =>
  `[...document.querySelectorAll('main button')].filter((b) => b.textContent.trim() === ${JSON.stringify(text)} && !b.disabled)`;

/** Waits until `expression` holds, saying what the screen showed if it never does. */
async function waitShowing(driver, expression, message) {
  try {
    await driver.waitFor(expression, { timeout: 60_000, message });
  } catch (error) {
    const shown = await driver.execute(`return document.querySelector('main')?.innerText ?? ''`);
    throw new Error(`${error.message}; the screen showed: ${shown.slice(0, 600)}`);
  }
}

/** The deck's study session, its question shown: found on the decks screen by its name. */
async function openDeck(driver, name) {
  // A running session is ended first ("Beenden", back to the deck detail); the card stays new.
  await waitShowing(
    driver,
    `(() => {
      ${buttonNamed('Beenden')}[0]?.click();
      const back = ${buttonNamed('Zurück zu den Decks')}[0];
      if (back) {
        back.click();
        return false;
      }
      [...document.querySelectorAll('nav button')].find((b) => b.textContent.trim() === 'Decks')?.click();
      return document.querySelector('main input[type=search]') !== null && ${buttonNamed('Lernen starten')}.length === 0;
    })()`,
    'the decks screen',
  );
  await driver.execute(
    `const field = document.querySelector('main input[type=search]');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[0]);
     field.dispatchEvent(new Event('input', { bubbles: true }));`,
    [name],
  );
  await waitShowing(
    driver,
    `(() => {
      document.querySelector('main [aria-expanded=false]')?.click();
      const open = ${buttonNamed('Öffnen')};
      if (open.length !== 1) return false;
      open[0].click();
      return true;
    })()`,
    `the deck ${name} found`,
  );
  await waitShowing(
    driver,
    `(() => { const start = ${buttonNamed('Lernen starten')}[0]; start?.click(); return Boolean(start); })()`,
    `the deck detail of ${name}`,
  );
  await waitShowing(
    driver,
    `document.querySelector('main button:has(svg.lucide-eye)') !== null`,
    `the question of ${name}`,
  );
}

async function main() {
  const display = await startDisplay({ width: 1600, height: 1000 });
  const appEnv = await createAppEnv(display);
  Object.assign(appEnv.env, { LANGUAGE: 'de', LANG: 'de_DE.UTF-8' });
  const file = path.join(appEnv.configHome, IDENTIFIER, 'korvan-learn.db');
  const out = (line) => process.stdout.write(`${line}\n`);
  let driver;
  try {
    driver = await startProgram(appEnv.env);
    await driver.stop();
    fillCollection(file);
    driver = await startProgram(appEnv.env);

    const results = new Map();
    for (let visit = 0; visit < VISITS + 1; visit += 1) {
      for (const formulas of SIZES) {
        for (const series of SERIES) {
          const { withMath, reading } = series;
          const name = deckName(formulas, series, visit);
          await openDeck(driver, name);
          if (reading) await new Promise((resolve) => setTimeout(resolve, reading));
          const result = await driver.executeAsync(REVEAL_IN_PAGE, [
            withMath ? formulas : 0,
            formulas / 2,
          ]);
          if (result?.error)
            throw new Error(`${result.error}: ${name}; the screen showed ${result.text}`);
          // The first round loads the chunks and starts the worker; it is not counted.
          if (visit === 0) continue;
          const key = `${formulas}-${withMath}-${reading}`;
          results.set(key, [...(results.get(key) ?? []), result]);
        }
      }
    }

    const of = (list, key) =>
      median(list.filter((result) => !result.unfinished).map((result) => result[key]));
    for (const reading of [0, READING_MS]) {
      out(
        `[formula bench] reveal → answer typeset on the screen, ${reading ? `after the question was shown ${reading / 1000} s` : 'right after the question was shown'}: ` +
          `a table of two formulas a row against the same table as plain text, median of ` +
          `${VISITS} visits (goal ≤ 2× at 500, frames ≤ 100 ms)`,
      );
      for (const formulas of SIZES) {
        const math = results.get(`${formulas}-true-${reading}`);
        const plain = results.get(`${formulas}-false-${reading}`);
        const fellBack = math.filter((result) => result.fellBack).length;
        const unfinished = math.filter((result) => result.unfinished);
        out(
          `  ${String(formulas).padStart(5)} formulas: typeset on the screen, painted ` +
            `${of(math, 'painted').toFixed(0).padStart(5)} ms (in the DOM at ${of(math, 'dom').toFixed(0)}), ` +
            `plain ${of(plain, 'painted').toFixed(0)} ms: ${(of(math, 'painted') / of(plain, 'painted')).toFixed(2)}×; ` +
            `all in the page ${of(math, 'allPainted').toFixed(0)} ms ` +
            `(${(of(math, 'allPainted') / of(plain, 'painted')).toFixed(2)}×); longest frame ` +
            `${of(math, 'longest').toFixed(0)} ms (worst ${Math.max(...math.map((r) => r.longest)).toFixed(0)}), ` +
            `plain ${of(plain, 'longest').toFixed(0)} ms` +
            (fellBack ? `; ${fellBack} of ${math.length} fell back to plain text` : '') +
            (unfinished.length
              ? `; ${unfinished.length} of ${math.length} not typeset within 55 s ` +
                `(${unfinished.map((result) => result.typeset).join(', ')} formulas in)`
              : ''),
        );
      }
    }
    out(
      `load ${execFileSync('cat', ['/proc/loadavg']).toString().split(' ').slice(0, 3).join(' ')}`,
    );
  } finally {
    await driver?.stop();
    await appEnv.cleanup();
    await display.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});

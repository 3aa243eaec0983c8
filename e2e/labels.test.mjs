// Labels in the real window: on the overview, the decks screen and the statistics, no label of
// a tile or card is cut and no name is broken inside a word that fits, at the narrowest and the
// widest window the layout is made for, in both languages, with names as a learner has them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { startDisplay } from './harness/display.mjs';
import { createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, launch } from './harness/session.mjs';

/** A folder to keep a screenshot of each screen in, for looking at the layout by eye. */
const SCREENSHOTS = process.env.KORVAN_E2E_SCREENSHOTS;

const WORKSPACE = `document.querySelector('nav') !== null`;

/** @param {string} text */
const shows = (text) =>
  `(document.getElementById('root')?.textContent ?? '').includes(${JSON.stringify(text)})`;

/**
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} text
 * @param {string} [scope]
 */
async function clickButton(driver, text, scope = 'body') {
  const clicked = await driver.execute(
    `const named = (element) => element.textContent.trim() === arguments[0];
     const button = [...document.querySelector(arguments[1]).querySelectorAll('button')].find(
       (b) => (named(b) || [...b.querySelectorAll('span')].some(named)) && !b.disabled);
     button?.click();
     return Boolean(button);`,
    [text, scope],
  );
  assert.ok(clicked, `no enabled button "${text}" in ${scope}`);
}

const DAY = 86_400_000;
const now = Date.now();
const at = (offset) => new Date(now + offset).toISOString();

/** A collection as a learner has it: long German names, one deck of one card, reviews. */
const SEED = [
  [
    `INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES ('a1', 'Naturwissenschaften', 0, ?)`,
    [at(0)],
  ],
  ...[
    ['d1', 'Anorganische Chemie', 'a1'],
    ['d2', 'Elektrochemische Spannungsreihe', 'a1'],
    ['d3', 'Organische Chemie und Biochemie', 'a1'],
    ['d4', 'Wahrscheinlichkeitsrechnung', null],
  ].map(([id, name, area], index) => [
    `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) VALUES (?, ?, '', ?, ?, ?)`,
    [id, name, at(0), area, index],
  ]),
  ...['c1', 'c2', 'c3'].map((id, index) => [
    `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at) VALUES (?, ?, 'Frage', 'Antwort', ?, ?)`,
    [id, index === 0 ? 'd1' : 'd3', at(-3 * DAY), at(DAY - 60_000)],
  ]),
  ...[3, 3, 4, 1].map((rating, index) => [
    `INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json) VALUES (?, 'c1', ?, ?, ?, 0, 2, '{}')`,
    [`r${index}`, rating, at(-index * DAY - 3_600_000), at(-index * DAY - 3_600_000)],
  ]),
];

/** @param {import('./harness/webdriver.mjs').Driver} driver */
async function seed(driver) {
  const result = await driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     const shell = window.korvanShell;
     (async () => {
       const db = await shell.invoke('plugin:sql|load', { db: 'sqlite:korvan-learn.db' });
       for (const [query, values] of arguments[0]) {
         await shell.invoke('plugin:sql|execute', { db, query, values });
       }
       window.dispatchEvent(new Event('korvan-learn:content-changed'));
       window.dispatchEvent(new Event('korvan-learn:review-saved'));
     })().then(() => done({ ok: true }), (error) => done({ ok: false, reason: String(error) }));`,
    [SEED],
  );
  assert.ok(result.ok, result.reason);
}

/**
 * The labels the screen shows cut: every visible element drawn with an ellipsis or a line clamp
 * whose text does not fit its box. A name that carries its whole text as a tooltip (a deck's
 * name in a narrow list) may be cut; a label may not.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 */
function cutLabels(driver) {
  return driver.execute(
    `return [...document.querySelectorAll('#root [class*="truncate"], #root [class*="line-clamp"]')]
       .filter((element) => {
         if (element.closest('[title]') || element.getClientRects().length === 0) return false;
         return element.scrollWidth > element.clientWidth + 1 ||
           element.scrollHeight > element.clientHeight + 1;
       })
       .map((element) => element.textContent.trim());`,
  );
}

/**
 * The words of deck names on the decks screen that are split over two lines although they fit
 * on one ("Anorganisch|e Chemie"), or would fit in the 160 pixels a card must leave its name (a
 * card too narrow for its name breaks every word). Measured without hyphenation, which may split
 * a word on purpose where the engine has a dictionary for the language.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 */
function splitWords(driver) {
  return driver.execute(
    `const MIN_ROOM = 160;
     const split = [];
     for (const name of document.querySelectorAll('[data-testid="deck-card"] h3')) {
       const hyphens = name.style.hyphens;
       name.style.hyphens = 'manual';
       const text = name.firstChild;
       const room = name.getBoundingClientRect().width;
       let at = 0;
       for (const word of name.textContent.split(' ')) {
         const range = document.createRange();
         range.setStart(text, at);
         range.setEnd(text, at + word.length);
         const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
         const probe = document.createElement('span');
         probe.style.whiteSpace = 'nowrap';
         probe.textContent = word;
         name.append(probe);
         const width = probe.getBoundingClientRect().width;
         probe.remove();
         if (lines > 1 && width <= Math.max(room, MIN_ROOM)) split.push(word);
         at += word.length + 1;
       }
       name.style.hyphens = hyphens;
     }
     return split;`,
  );
}

/**
 * The window as drawn, when a folder for screenshots is given. Only for looking at by eye: a
 * screenshot the driver does not answer within a while is left out.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} name
 */
async function screenshot(driver, name) {
  if (!SCREENSHOTS) return;
  mkdirSync(SCREENSHOTS, { recursive: true });
  const png = await Promise.race([
    driver.command('GET', driver.sessionPath('/screenshot')).catch(() => null),
    new Promise((resolve) => setTimeout(resolve, 20_000, null)),
  ]);
  if (png) writeFileSync(path.join(SCREENSHOTS, `${name}.png`), Buffer.from(png, 'base64'));
}

const LANGUAGES = {
  de: {
    env: { LANGUAGE: 'de', LANG: 'de_DE.UTF-8' },
    start: 'KORVAN Dedod starten',
    screens: [
      ['Übersicht', 'Fällige Karten'],
      ['Statistiken', 'Trefferquote'],
      ['Decks', 'Neues Fachgebiet'],
    ],
  },
  en: {
    env: { LANGUAGE: 'en', LANG: 'en_US.UTF-8' },
    start: 'Start KORVAN Dedod',
    screens: [
      ['Overview', 'Due cards'],
      ['Statistics', 'Accuracy'],
      ['Decks', 'New subject area'],
    ],
  },
};

describe('labels', { timeout: 300_000 }, () => {
  // Guards against: tile and card labels cut with an ellipsis ("Trefferquote · Gut & Ein…" at
  // 1600 px), in the language whose words are longer.
  for (const width of [1280, 1600, 1920]) {
    test(`no label is cut at ${width} px`, async (t) => {
      const display = await startDisplay({ width, height: 900 });
      t.after(() => display.stop());
      for (const [language, { env, start, screens }] of Object.entries(LANGUAGES)) {
        // The program runs in a test of its own, so it has ended before its display goes.
        await t.test(language, async (t) => {
          const appEnv = await createAppEnv(display);
          t.after(() => appEnv.cleanup());
          Object.assign(appEnv.env, env);
          const { driver } = await launch(t, display, { appEnv });
          await driver.waitFor(shows(start), { message: 'the onboarding' });
          await clickButton(driver, start);
          await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });
          await seed(driver);
          const cut = {};
          for (const [section, marker] of screens) {
            await clickButton(driver, section, 'nav');
            await driver.waitFor(shows(marker), { message: `the screen "${section}"` });
            await driver.execute(
              `document.querySelectorAll('section[aria-label] button[aria-expanded="false"]')
                 .forEach((b) => b.click());`,
            );
            // Figures arrive after the screen: wait until a seeded name or count shows.
            await driver.waitFor(`${shows('Anorganische Chemie')} || ${shows('75')}`, {
              message: `the seeded collection on "${section}"`,
              timeout: 20_000,
            });
            await screenshot(driver, `${width}-${language}-${section}`);
            const labels = await cutLabels(driver);
            if (labels.length > 0) cut[section] = labels;
            if (section === 'Decks') {
              // Guards: names broken inside a word that fits, as "overflow-wrap: anywhere" did.
              assert.deepEqual(await splitWords(driver), [], 'words of deck names split');
            }
          }
          assert.deepEqual(cut, {});
        });
      }
    });
  }
});

// The decks screen in the real window: subject areas and decks made through the dialogs, a deck
// dragged into the other area, and the move still there after a restart.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startDisplay } from './harness/display.mjs';
import { createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, launch } from './harness/session.mjs';
import { until } from './harness/process.mjs';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

const WORKSPACE = `document.querySelector('nav') !== null`;

/** @param {string} text */
const shows = (text) =>
  `(document.getElementById('root')?.textContent ?? '').includes(${JSON.stringify(text)})`;

/**
 * Clicks the enabled button whose own text is `text`, inside `scope` (a selector) if given.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} text
 * @param {string} [scope]
 */
async function clickButton(driver, text, scope = 'body') {
  const clicked = await driver.execute(
    `const button = [...document.querySelector(arguments[1]).querySelectorAll('button')].find(
       (b) => b.textContent.trim() === arguments[0] && !b.disabled);
     button?.click();
     return Boolean(button);`,
    [text, scope],
  );
  assert.ok(clicked, `no enabled button "${text}" in ${scope}`);
}

/**
 * Types into a field of the open dialog as the user would: React sees an input or change event.
 * A select is given the text of the option to choose.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} selector
 * @param {string} value
 */
async function fill(driver, selector, value) {
  const done = await driver.execute(
    `const field = document.querySelector('[role="dialog"] ' + arguments[0]);
     if (!field) return false;
     let value = arguments[1];
     if (field instanceof HTMLSelectElement) {
       value = [...field.options].find((o) => o.textContent === value)?.value;
       if (value === undefined) return false;
     }
     const proto = Object.getPrototypeOf(field);
     Object.getOwnPropertyDescriptor(proto, 'value').set.call(field, value);
     field.dispatchEvent(new Event('input', { bubbles: true }));
     field.dispatchEvent(new Event('change', { bubbles: true }));
     return true;`,
    [selector, value],
  );
  assert.ok(done, `no field ${selector} for "${value}"`);
}

/** @param {import('./harness/webdriver.mjs').Driver} driver */
async function submitDialog(driver, text) {
  await clickButton(driver, text, '[role="dialog"]');
  await driver.waitFor(`document.querySelector('[role="dialog"]') === null`, {
    message: `the dialog closed after "${text}"`,
  });
}

/** @param {import('./harness/webdriver.mjs').Driver} driver */
async function openDecks(driver) {
  await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });
  await clickButton(driver, 'Decks', 'nav');
  await driver.waitFor(shows('New subject area'), { message: 'the decks screen' });
}

/**
 * Opens every collapsed section and answers the deck names of each, by section title.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @returns {Promise<Record<string, string[]>>}
 */
async function sections(driver) {
  await driver.execute(
    `document.querySelectorAll('section[aria-label] button[aria-expanded="false"]')
       .forEach((b) => b.click());`,
  );
  return driver.execute(
    `return Object.fromEntries([...document.querySelectorAll('section[aria-label]')].map((s) => [
       s.getAttribute('aria-label'),
       [...s.querySelectorAll('[data-testid="deck-card"] h3')].map((h) => h.textContent)]));`,
  );
}

/**
 * The name of the stored area of a deck, read through the page's bridge.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} deck
 */
async function storedArea(driver, deck) {
  const result = await driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     const shell = window.korvanShell;
     (async () => {
       const db = await shell.invoke('plugin:sql|load', { db: 'sqlite:korvan-learn.db' });
       const rows = await shell.invoke('plugin:sql|select', { db,
         query: 'SELECT a.name AS area FROM decks d LEFT JOIN subject_areas a ON a.id = d.subject_area_id WHERE d.name = ?',
         values: [arguments[0]] });
       return rows[0]?.area ?? null;
     })().then((value) => done({ ok: true, value }), (error) => done({ ok: false, reason: String(error) }));`,
    [deck],
  );
  assert.ok(result.ok, result.reason);
  return result.value;
}

describe('decks screen', { timeout: 120_000 }, () => {
  // Guards against: a drag that moves the deck only on screen (not stored), a move stored in
  // the old area's order only, and the dialogs not reaching the database.
  test('two areas, three decks, one dragged into the other area, kept across a restart', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    Object.assign(appEnv.env, { LANGUAGE: 'en', LANG: 'en_US.UTF-8' });

    await t.test('create and drag', async (t) => {
      const { driver } = await launch(t, display, { appEnv });
      await driver.waitFor(shows('Start KORVAN Dedod'), { message: 'the onboarding' });
      await clickButton(driver, 'Start KORVAN Dedod');
      await openDecks(driver);

      for (const area of ['Alpha', 'Beta']) {
        await clickButton(driver, 'New subject area');
        await fill(driver, '#subject-area-name', area);
        await submitDialog(driver, 'Save');
      }
      for (const deck of ['One', 'Two', 'Three']) {
        await clickButton(driver, 'New deck');
        await fill(driver, '#create-deck-name', deck);
        await fill(driver, '#deck-subject-area', 'Alpha');
        await submitDialog(driver, 'Create deck');
      }
      assert.deepEqual(await sections(driver), {
        Alpha: ['One', 'Two', 'Three'],
        Beta: [],
        'No subject area': [],
      });

      // The window's own drag events, with the page's drag data, from the grip to the section.
      await driver.execute(
        `const card = [...document.querySelectorAll('[data-testid="deck-card"]')]
           .find((c) => c.querySelector('h3').textContent === 'Two');
         const grip = card.querySelector('[data-testid="deck-grip"]');
         const target = document.querySelector('section[aria-label="Beta"]');
         const dataTransfer = new DataTransfer();
         const fire = (element, type) => element.dispatchEvent(
           new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer }));
         fire(grip, 'dragstart');
         fire(target, 'dragover');
         fire(target, 'drop');
         fire(grip, 'dragend');`,
      );
      await driver.waitFor(
        `[...document.querySelectorAll('section[aria-label="Beta"] [data-testid="deck-card"] h3')]
           .some((h) => h.textContent === 'Two')`,
        { message: 'the deck shown in the other area' },
      );
      // The page does not wait for the save; the window may go only once it is stored.
      await until(() => storedArea(driver, 'Two').then((area) => area === 'Beta'), {
        timeout: 15_000,
        message: 'the move stored',
      });
      await driver.deleteSession();
    });

    await t.test('restart', async (t) => {
      const { driver } = await launch(t, display, { appEnv });
      await openDecks(driver);
      await driver.waitFor(shows('Alpha'), { message: 'the areas loaded' });
      assert.deepEqual(await sections(driver), {
        Alpha: ['One', 'Three'],
        Beta: ['Two'],
        'No subject area': [],
      });
      await driver.deleteSession();
    });
  });
});

// The application frame in the real window: the onboarding of a first start in the desktop's
// language, the way to the workspace and past the onboarding on later starts, and the right
// panel that only wide windows show.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startDisplay } from './harness/display.mjs';
import { createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, launch } from './harness/session.mjs';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

/** True once a heading with exactly this text is shown. */
const heading = (text) =>
  `[...document.querySelectorAll('h1, h2')].some((h) => h.textContent.trim() === ${JSON.stringify(text)})`;
const WORKSPACE = `document.querySelector('nav') !== null`;
const ONBOARDING = `document.querySelector('[aria-pressed]') !== null && document.querySelector('nav') === null`;

/**
 * A throw-away user whose desktop prefers the given languages.
 * @param {import('node:test').TestContext} t
 * @param {import('./harness/display.mjs').Display} onDisplay
 * @param {{LANGUAGE: string, LANG: string}} languages
 */
async function userWithLanguages(t, onDisplay, languages) {
  const appEnv = await createAppEnv(onDisplay);
  t.after(() => appEnv.cleanup());
  Object.assign(appEnv.env, languages);
  return appEnv;
}

/**
 * Clicks the button whose text, or the text of one of its parts, is `text`.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} text
 */
async function clickButton(driver, text) {
  const clicked = await driver.execute(
    `const named = (element) => element.textContent.trim() === arguments[0];
     const button = [...document.querySelectorAll('button')].find(
       (b) => named(b) || [...b.querySelectorAll('span')].some(named));
     button?.click();
     return Boolean(button);`,
    [text],
  );
  assert.ok(clicked, `no button "${text}"`);
}

/**
 * Finishes the onboarding with the language it proposes and waits for the workspace.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} continueLabel
 */
async function completeOnboarding(driver, continueLabel) {
  await driver.waitFor(ONBOARDING, { message: 'the onboarding' });
  await clickButton(driver, continueLabel);
  await driver.waitFor(WORKSPACE, { message: 'the workspace after the onboarding' });
}

describe('application frame', { timeout: 180_000 }, () => {
  // Guards against: the desktop's language list not reaching the page, only its first entry
  // being looked at, a language without dictionary proposed, and the stored default shown
  // instead of the proposal.
  test('a first start proposes the first of the desktop languages that has texts', async (t) => {
    for (const { languages, title, pressed } of [
      {
        languages: { LANGUAGE: 'fr:en', LANG: 'fr_FR.UTF-8' },
        title: 'Welcome to KORVAN Dedod',
        pressed: 'English',
      },
      {
        languages: { LANGUAGE: 'es', LANG: 'es_ES.UTF-8' },
        title: 'Willkommen bei KORVAN Dedod',
        pressed: 'Deutsch',
      },
    ]) {
      await t.test(languages.LANGUAGE, async (t) => {
        const appEnv = await userWithLanguages(t, display, languages);
        const { driver } = await launch(t, display, { appEnv });
        await driver.waitFor(MOUNTED, { message: 'the root to mount' });
        await driver.waitFor(heading(title), { message: `the onboarding titled "${title}"` });
        const chosen = await driver.execute(
          `return [...document.querySelectorAll('button[aria-pressed="true"]')].map((b) => b.textContent);`,
        );
        assert.equal(chosen.length, 1, `pressed buttons: ${JSON.stringify(chosen)}`);
        assert.match(chosen[0], new RegExp(pressed));
      });
    }
  });

  // Guards against: the onboarding flag or the chosen language not being stored, or not read
  // back at the next start (the onboarding shown again, or the desktop's language used).
  test('after the onboarding, the next start goes straight to the workspace in the chosen language', async (t) => {
    const appEnv = await userWithLanguages(t, display, { LANGUAGE: 'fr:en', LANG: 'fr_FR.UTF-8' });
    const first = await launch(t, display, { appEnv });
    await first.driver.waitFor(heading('Welcome to KORVAN Dedod'), {
      message: 'the English onboarding',
    });
    await clickButton(first.driver, 'Deutsch');
    await first.driver.waitFor(heading('Willkommen bei KORVAN Dedod'), {
      message: 'the German onboarding',
    });
    await completeOnboarding(first.driver, 'KORVAN Dedod starten');
    await first.driver.deleteSession();

    const { driver } = await launch(t, display, { appEnv });
    await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, {
      message: 'the workspace at the second start',
    });
    assert.equal(await driver.execute(`return ${ONBOARDING};`), false);
    await driver.waitFor(heading('Heute'), { message: 'the overview in German' });
    assert.equal(await driver.execute('return document.documentElement.lang;'), 'de');
  });

  // Guards against: the right panel shown on narrow windows (or unmounted there), missing on
  // wide ones, and the breakpoint one pixel off; and the page area or the panel collapsing, as
  // both are laid out apart from their content (size containment) and take their size from the
  // grid alone.
  test('the right panel shows from a window width of 1280 px', async (t) => {
    for (const { width, visible, sidebar } of [
      { width: 1279, visible: false, sidebar: 250 },
      { width: 1280, visible: true, sidebar: 260 },
    ]) {
      await t.test(`${width} px`, async (t) => {
        const screen = await startDisplay({ width, height: 800 });
        t.after(() => screen.stop());
        // The program runs in a test of its own, so it has ended before its display goes.
        await t.test('layout', async (t) => {
          const appEnv = await userWithLanguages(t, screen, {
            LANGUAGE: 'en',
            LANG: 'en_US.UTF-8',
          });
          const { driver } = await launch(t, screen, { appEnv });
          await driver.waitFor(`innerWidth === ${width}`, { message: `a window ${width} px wide` });
          await completeOnboarding(driver, 'Start KORVAN Dedod');
          const layout = await driver.execute(`
            const column = document.querySelector('[data-slot="right-column"]');
            return {
              mounted: Boolean(column?.querySelector('[data-slot="right-panel"]')),
              display: column && getComputedStyle(column).display,
              width: column ? column.getBoundingClientRect().width : 0,
              sidebar: document.querySelector('aside').getBoundingClientRect().width,
              main: document.querySelector('main').getBoundingClientRect().toJSON(),
              panel: document.querySelector('[data-slot="right-panel"]').getBoundingClientRect().toJSON(),
              contain: [document.querySelector('main'), document.querySelector('[data-slot="right-panel"]')]
                .map((element) => getComputedStyle(element).contain),
            };`);
          assert.equal(layout.mounted, true, 'the panel must stay mounted at every width');
          assert.equal(
            layout.display !== 'none' && layout.width > 0,
            visible,
            JSON.stringify(layout),
          );
          assert.equal(Math.round(layout.sidebar), sidebar, JSON.stringify(layout));
          assert.deepEqual(layout.contain, ['size layout', 'size layout'], JSON.stringify(layout));
          const filled = [
            Math.round(layout.main.height),
            Math.round(layout.main.width),
            visible ? Math.round(layout.panel.height) : 0,
          ];
          assert.deepEqual(
            filled,
            [800, width - sidebar - Math.round(layout.width), visible ? 800 : 0],
            JSON.stringify(layout),
          );
        });
      });
    }
  });
});

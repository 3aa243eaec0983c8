// Formula sheets in the real window: a study card whose answer is a 250-row table of integrals
// with 500 inline formulas is typeset in full by the page's markdown worker (loaded from the
// program's own scheme under its content policy), not shown as its source.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { startDisplay } from './harness/display.mjs';
import { IDENTIFIER, createAppEnv } from './harness/app-env.mjs';
import { integralSheet, writeSheetDecks } from './harness/formulaSheets.mjs';
import { MOUNTED, launch } from './harness/session.mjs';

const WORKSPACE = `document.querySelector('nav') !== null`;
const ANSWER = `document.querySelector('main [data-testid=basic-answer]')`;

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

describe('formula sheets', { timeout: 240_000 }, () => {
  // Guards against: a sheet of a few hundred formulas shown as raw source under the "too large"
  // notice, or typeset while the window froze.
  test('a study card with 500 formulas in a 250-row table shows them all typeset', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    Object.assign(appEnv.env, { LANGUAGE: 'de', LANG: 'de_DE.UTF-8' });
    // The program makes its database on a first start; the card goes into that file.
    const first = await launch(t, display, { appEnv });
    await first.driver.waitFor(MOUNTED, { timeout: 60_000, message: 'the page to mount' });
    await first.driver.stop();
    writeSheetDecks(path.join(appEnv.configHome, IDENTIFIER, 'korvan-learn.db'), [
      {
        name: 'Analysis',
        front: 'Die Stammfunktionen zu $\\int f(x)\\,dx$?',
        back: integralSheet(500, true),
      },
    ]);

    const { driver } = await launch(t, display, { appEnv });
    await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });
    const tile = `[...document.querySelectorAll('main [data-slot=deck-tile]')].find((tile) => tile.textContent.includes('Analysis'))`;
    await driver.waitFor(`Boolean(${tile})`, { timeout: 30_000, message: 'the deck tile' });
    await driver.execute(`${tile}.click();`);
    const reveal = `document.querySelector('main button:has(svg.lucide-eye)')`;
    await driver.waitFor(`${reveal} !== null && document.querySelector('main .katex') !== null`, {
      timeout: 30_000,
      message: 'the question with its formula',
    });
    await driver.execute(`${reveal}.click();`);
    await driver.waitFor(
      `${ANSWER} !== null && !${ANSWER}.querySelector('[aria-busy=true]') &&
       ${ANSWER}.querySelectorAll('tbody tr').length === 250`,
      { timeout: 60_000, message: 'the answer drawn' },
    );
    const answer = await driver.execute(
      `const answer = ${ANSWER};
       return {
         formulas: answer.querySelectorAll('.katex').length,
         errors: answer.querySelectorAll('.katex-error').length,
         notice: answer.querySelector('[role=note]')?.textContent ?? null,
       };`,
    );
    assert.deepEqual(answer, { formulas: 500, errors: 0, notice: null });
    // The answer scrolls in its own row: its first row is in the window (guards against a long
    // answer stretching the question's row and pushing itself below the window).
    const firstRowShown = await driver.execute(
      `const box = ${ANSWER}.querySelector('tbody tr').getBoundingClientRect();
       return box.top >= 0 && box.bottom <= window.innerHeight;`,
    );
    assert.equal(firstRowShown, true);

    // Formulas far from the screen wait unlaid out: those on it, and the last row's once it is
    // scrolled to, are laid out (guards against formulas left as empty boxes).
    // (The answer scrolls in its own box: on the screen is within the window and that box.)
    const onScreenWaiting = `[...${ANSWER}.querySelectorAll('.korvan-learn-math-far')].some((element) => {
      const box = element.getBoundingClientRect();
      const shown = ${ANSWER}.getBoundingClientRect();
      return box.bottom > Math.max(0, shown.top) && box.top < Math.min(window.innerHeight, shown.bottom);
    })`;
    await driver.waitFor(`!(${onScreenWaiting})`, {
      timeout: 30_000,
      message: 'the formulas on the screen laid out',
    });
    await driver.execute(`${ANSWER}.querySelector('tbody tr:last-child').scrollIntoView();`);
    const lastRow = `${ANSWER}.querySelector('tbody tr:last-child')`;
    await driver.waitFor(
      `!(${onScreenWaiting}) && ${lastRow}.querySelectorAll('.korvan-learn-math-far').length === 0 &&
       ${lastRow}.querySelector('.katex').getBoundingClientRect().width > 0`,
      { timeout: 30_000, message: 'the last row laid out once scrolled to' },
    );
  });
});

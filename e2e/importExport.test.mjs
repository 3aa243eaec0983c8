// Import and export in the real window, on the roads a user's clicks take: a CSV file imported
// through the sidebar's dialog, the collection exported as a backup, changed, and restored from
// that backup. The file choosers answer from the scripted list.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, writeFile } from 'node:fs/promises';
import path from 'node:path';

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
const shows = (text) => `(document.body.textContent ?? '').includes(${JSON.stringify(text)})`;

/**
 * Clicks the enabled button whose text starts with `text` (icons and hints after it allowed).
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} text
 */
async function clickButton(driver, text) {
  const clicked = await driver.execute(
    `const button = [...document.querySelectorAll('button')].find(
       (b) => b.textContent.trim().startsWith(arguments[0]) && !b.disabled);
     button?.click();
     return Boolean(button);`,
    [text],
  );
  assert.ok(clicked, `no enabled button "${text}"`);
}

/**
 * Waits for `text`; an error box of the dialog ends the wait at once with its text.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} text
 */
async function waitForText(driver, text, timeout = 30_000) {
  await until(
    async () => {
      const state = await driver.execute(
        `return { found: ${shows(text)},
                  alert: document.querySelector('[role="dialog"] [role="alert"]')?.textContent ?? null };`,
      );
      if (state.alert) throw new Error(`the dialog failed: ${state.alert}`);
      return state.found;
    },
    { timeout, message: () => `"${text}"` },
  );
}

/**
 * The fronts of all cards, read through the page's own database connection.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 */
async function fronts(driver) {
  const result = await driver.executeAsync(
    `const done = arguments[0];
     const shell = window.korvanShell;
     (async () => {
       const db = await shell.invoke('plugin:sql|load', { db: 'sqlite:korvan-learn.db' });
       const rows = await shell.invoke('plugin:sql|select', {
         db, query: 'SELECT front FROM cards ORDER BY front', values: [] });
       return rows.map((row) => row.front);
     })().then((value) => done({ ok: true, value }), (error) => done({ ok: false, reason: String(error) }));`,
  );
  assert.ok(result.ok, result.reason);
  return result.value;
}

describe('import and export', { timeout: 180_000 }, () => {
  // Guards against: the dialog not mounted or not opened by the sidebar, an import file or a
  // backup path that the file scope refuses after a scripted choice, an export that writes
  // nothing, and a restore that leaves the changed collection (or no working connection) behind.
  test('import a CSV file, export a backup, change the collection and restore it', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    Object.assign(appEnv.env, { LANGUAGE: 'en', LANG: 'en_US.UTF-8' });
    const csv = path.join(appEnv.home, 'Karten für Bio.csv');
    await writeFile(
      csv,
      '\uFEFFsubject_area;deck;type;front;back\r\nBiologie;Zellen;basic;Mitochondrium;Kraftwerk der Zelle\r\nBiologie;Zellen;typed-recall;Zellkern;Nucleus\r\n',
    );
    const backup = path.join(appEnv.home, 'Sicherung.korvan');

    const { driver } = await launch(t, display, {
      appEnv,
      dialogAnswers: [{ open: csv }, { save: backup }, { open: backup }],
    });
    await driver.waitFor(shows('Start KORVAN Dedod'), { message: 'the onboarding' });
    await clickButton(driver, 'Start KORVAN Dedod');
    await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });

    await clickButton(driver, 'Import');
    await driver.waitFor(`document.querySelector('[role="dialog"]') !== null`, {
      message: 'the import and export dialog',
    });
    await clickButton(driver, 'Choose file');
    await waitForText(driver, 'Ready to import');
    await clickButton(driver, 'Import 2 cards');
    await waitForText(driver, '2 cards imported · 1 new deck created');
    assert.deepEqual(await fronts(driver), ['Mitochondrium', 'Zellkern']);

    // The export lists the decks as they were when the dialog opened: open it again.
    await clickButton(driver, 'Close');
    await driver.waitFor(`document.querySelector('[role="dialog"]') === null`, {
      message: 'the dialog closed',
    });
    await clickButton(driver, 'Import');
    await waitForText(driver, 'Zellen');
    await driver.execute(
      `[...document.querySelectorAll('[role="radio"]')].find((b) => b.textContent.includes('backup'))?.click();`,
    );
    await clickButton(driver, 'Export');
    await waitForText(driver, 'The KORVAN Dedod backup was saved successfully.');
    await access(backup);

    // The collection changes after the backup.
    const changed = await driver.executeAsync(
      `const done = arguments[0];
       const shell = window.korvanShell;
       (async () => {
         const db = await shell.invoke('plugin:sql|load', { db: 'sqlite:korvan-learn.db' });
         await shell.invoke('plugin:sql|execute', { db, query: "DELETE FROM cards WHERE front = 'Zellkern'", values: [] });
       })().then(() => done(true), (error) => done(String(error)));`,
    );
    assert.equal(changed, true);
    assert.deepEqual(await fronts(driver), ['Mitochondrium']);

    await clickButton(driver, 'Choose backup');
    await waitForText(driver, 'Backup successfully validated');
    await clickButton(driver, 'Restore backup');
    await driver.execute('window.__beforeRestore = true;');
    await clickButton(driver, 'Restore now');
    await until(
      async () =>
        driver.execute(`return window.__beforeRestore !== true && (${MOUNTED}) && (${WORKSPACE});`),
      { timeout: 60_000, message: () => 'the window to reload after the restore' },
    );
    assert.deepEqual(await fronts(driver), ['Mitochondrium', 'Zellkern']);
  });
});

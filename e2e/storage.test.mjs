// Moving the collection in the real window: the folder chooser and the confirmations answer from
// the scripted list, so the move walks the same road as a user's clicks, across a restart and
// back to the default folders.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, mkdir } from 'node:fs/promises';
import path from 'node:path';

import { startDisplay } from './harness/display.mjs';
import { createAppEnv, IDENTIFIER } from './harness/app-env.mjs';
import { MOUNTED, invokeInPage, launch } from './harness/session.mjs';
import { until } from './harness/process.mjs';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

/** A 2 × 1 PNG, red and blue. */
const COVER_PNG =
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==';
const DATABASE_FILE = 'korvan-learn.db';
const WORKSPACE = `document.querySelector('nav') !== null`;

/**
 * Clicks the button whose own text (not counting icons) is `text`.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} text
 */
async function clickButton(driver, text) {
  const clicked = await driver.execute(
    `const button = [...document.querySelectorAll('button')].find(
       (b) => b.textContent.trim() === arguments[0] && !b.disabled);
     button?.click();
     return Boolean(button);`,
    [text],
  );
  assert.ok(clicked, `no enabled button "${text}"`);
}

/** @param {string} text */
const shows = (text) =>
  `(document.getElementById('root')?.textContent ?? '').includes(${JSON.stringify(text)})`;

/**
 * Opens the settings screen and waits until its data card shows `mode`.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} mode
 */
async function openStorageSettings(driver, mode) {
  await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });
  const clicked = await driver.execute(
    `const button = [...document.querySelectorAll('nav button')].find(
       (b) => b.textContent.trim() === 'Settings');
     button?.click();
     return Boolean(button);`,
  );
  assert.ok(clicked, 'no "Settings" in the navigation');
  await driver.waitFor(shows(mode), {
    timeout: 15_000,
    message: `the data card showing "${mode}"`,
  });
}

/**
 * Clicks `button` on the data card and waits until the page has reloaded after the move; a
 * failure the card reports ends the wait at once with its text.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} button
 */
async function moveAndWaitForReload(driver, button) {
  await driver.execute('window.__beforeMove = true;');
  await clickButton(driver, button);
  await until(
    async () => {
      const state = await driver.execute(
        `return {
           reloaded: window.__beforeMove !== true && (${MOUNTED}) && (${WORKSPACE}),
           alert: document.querySelector('[role="alert"]')?.textContent ?? null,
         };`,
      );
      if (state.alert) throw new Error(`the move failed: ${state.alert}`);
      return state.reloaded;
    },
    { timeout: 30_000, message: () => `the page to reload after "${button}"` },
  );
}

/**
 * The database the page has open, by its plugin name.
 * @param {string | null} root  the custom storage root, null for the default folders
 */
const databaseUrl = (root) =>
  root === null ? `sqlite:${DATABASE_FILE}` : `sqlite:${path.join(root, DATABASE_FILE)}`;

/**
 * Runs an async function body in the page; `shell` is the bridge and `args` the arguments.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} body
 * @param {unknown[]} args
 */
async function inPage(driver, body, args) {
  const result = await driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     const args = [...arguments].slice(0, -1);
     const shell = window.korvanShell;
     (async () => { ${body} })().then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, reason: String(error?.message ?? error) }));`,
    args,
  );
  assert.ok(result.ok, result.reason);
  return result.value;
}

/**
 * Adds a deck whose cover is `file` in the deck-cover folder of the layout in force, written
 * through the page's bridge as the page writes images.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {{id: string, file: string, root: string | null}} deck
 */
async function addDeckWithCover(driver, { id, file, root }) {
  // The page creates the cover columns as it opens its database.
  const db = await until(
    () =>
      inPage(
        driver,
        `const db = await shell.invoke('plugin:sql|load', { db: args[0] });
         const columns = await shell.invoke('plugin:sql|select', {
           db, query: "SELECT name FROM pragma_table_info('decks') WHERE name = 'cover_path'", values: [] });
         return columns.length === 1 ? db : null;`,
        [databaseUrl(root)],
      ),
    { timeout: 15_000, message: 'the decks table with its cover columns' },
  );
  await inPage(
    driver,
    `const [db, id, file, root, png] = args;
     const relative = 'deck-covers/' + file;
     await shell.invoke('plugin:fs|write_file', root === null
       ? { path: relative, data: { base64: png }, options: { baseDir: 15 } }
       : { path: root + '/' + relative, data: { base64: png }, options: {} });
     await shell.invoke('plugin:sql|execute', { db,
       query: "INSERT INTO decks (id, name, created_at, cover_path, cover_mime_type, cover_original_name) VALUES (?, ?, datetime('now'), ?, 'image/png', ?)",
       values: [id, id, relative, file] });`,
    [db, id, file, root, COVER_PNG],
  );
}

/**
 * The deck's cover as the page reads and shows it in the layout in force: its path from the
 * database, its bytes through the file plugin, decoded as an image.
 * @param {import('./harness/webdriver.mjs').Driver} driver
 * @param {string} id
 * @param {string | null} root
 */
function coverSize(driver, id, root) {
  return inPage(
    driver,
    `const [url, id, root] = args;
     const db = await shell.invoke('plugin:sql|load', { db: url });
     const rows = await shell.invoke('plugin:sql|select', {
       db, query: 'SELECT cover_path, cover_mime_type FROM decks WHERE id = ?', values: [id] });
     if (rows.length !== 1) throw new Error('no deck ' + id + ' in ' + url);
     const { cover_path: relative, cover_mime_type: type } = rows[0];
     const { base64 } = await shell.invoke('plugin:fs|read_file', root === null
       ? { path: relative, options: { baseDir: 15 } }
       : { path: root + '/' + relative, options: {} });
     const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
     const image = new Image();
     image.src = URL.createObjectURL(new Blob([bytes], { type }));
     await image.decode();
     return { width: image.naturalWidth, height: image.naturalHeight };`,
    [databaseUrl(root), id, root],
  );
}

describe('storage location', { timeout: 120_000 }, () => {
  // Guards against: the chosen root not kept across a restart (the default folders in force
  // again), the custom folders not reachable at the next start (file scope not restored, so the
  // images fail to load), images left behind by either move, changes made in the custom
  // location lost on the way back, and a dialog in automation opening natively or answering
  // without a scripted answer.
  test('move to a chosen folder, restart, and back to the default folders', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    Object.assign(appEnv.env, { LANGUAGE: 'en', LANG: 'en_US.UTF-8' });
    const chosen = path.join(appEnv.home, 'Ablage Ü #1');
    await mkdir(chosen);
    const root = path.join(chosen, 'KORVAN Dedod');
    const defaultCovers = path.join(appEnv.dataHome, IDENTIFIER, 'deck-covers');

    await t.test('move', async (t) => {
      const { driver } = await launch(t, display, {
        appEnv,
        dialogAnswers: [{ folder: chosen }, { message: true }],
      });
      await driver.waitFor(shows('Start KORVAN Dedod'), { message: 'the onboarding' });
      await clickButton(driver, 'Start KORVAN Dedod');
      await driver.waitFor(WORKSPACE, { message: 'the workspace after the onboarding' });
      await addDeckWithCover(driver, { id: 'before-move', file: 'before.png', root: null });

      await openStorageSettings(driver, 'Default storage location');
      await moveAndWaitForReload(driver, 'Change location');
      await openStorageSettings(driver, 'Custom folder');
      assert.ok(await driver.execute(`return ${shows(root)};`), `the root ${root} shown`);
      assert.deepEqual(await coverSize(driver, 'before-move', root), { width: 2, height: 1 });
      await driver.deleteSession();
    });

    await t.test('restart and back to default', async (t) => {
      const { driver } = await launch(t, display, { appEnv, dialogAnswers: [{ message: true }] });
      await openStorageSettings(driver, 'Custom folder');
      assert.ok(
        await driver.execute(`return ${shows(path.join(root, DATABASE_FILE))};`),
        'the database path in the custom root',
      );
      assert.deepEqual(await coverSize(driver, 'before-move', root), { width: 2, height: 1 });
      // Made in the custom location, so only the way back can bring it to the default one.
      await addDeckWithCover(driver, { id: 'after-move', file: 'after.png', root });

      await moveAndWaitForReload(driver, 'Restore default');
      await openStorageSettings(driver, 'Default storage location');
      assert.equal(await driver.execute(`return ${shows(root)};`), false);
      for (const id of ['before-move', 'after-move']) {
        assert.deepEqual(await coverSize(driver, id, null), { width: 2, height: 1 }, id);
      }
      await access(path.join(defaultCovers, 'after.png'));

      // The list is used up: a further dialog is refused, never shown.
      const refused = await invokeInPage(driver, 'plugin:dialog|message', {
        message: 'no answer left',
        buttons: 'Ok',
      });
      assert.equal(refused.ok, false);
      assert.match(refused.reason, /none left for a message box/);
    });
  });
});

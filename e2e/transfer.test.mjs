// A card transfer from KORVAN Selka in the real window: a package in the transfer folder,
// announced by a second start with its link, imported from the dialog into the inbox deck.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { startDisplay } from './harness/display.mjs';
import { PROGRAM, createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, invokeInPage, launch } from './harness/session.mjs';
import { spawnGroup, until } from './harness/process.mjs';

const TOKEN = 'e2e_transfer-1';
const PACKAGE = {
  schemaVersion: 1,
  source: { application: 'KORVAN Selka', notePath: 'Biologie/Zelle.md' },
  cards: [
    { type: 'basic', front: 'Was ist eine Zelle?', back: 'Die kleinste Einheit des Lebens' },
    { type: 'cloze', text: '{{c1::ATP}} entsteht in den {{c2::Mitochondrien}}.', extra: 'Atmung' },
  ],
};

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

/** The text of the transfer dialog, or null while it is not shown. */
const DIALOG_TEXT = `(document.querySelector('[role="dialog"][aria-labelledby="card-transfer-heading"]')?.textContent ?? null)`;

/** @param {string} label */
const clickButton = (label) => `(() => {
  const found = [...document.querySelectorAll('[role="dialog"] button')]
    .find((button) => button.textContent === ${JSON.stringify(label)} && !button.disabled);
  found?.click();
  return Boolean(found);
})()`;

describe('card transfer', { timeout: 120_000 }, () => {
  // Guards against: a link of a later start not reaching the dialog, the import writing its
  // cards anywhere but "Selka Inbox", and the package file staying behind after the import.
  test('a second start with a transfer link shows the package; it is imported into "Selka Inbox"', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    // The temp folder the program sees, with the transfer folder as the sender leaves it.
    const tempFolder = path.join(appEnv.home, 'tmp');
    const transferFolder = path.join(tempFolder, 'korvan-card-transfer');
    await mkdir(transferFolder, { recursive: true, mode: 0o700 });
    appEnv.env.TMPDIR = tempFolder;
    const packageFile = path.join(transferFolder, `${TOKEN}.json`);
    await writeFile(packageFile, JSON.stringify(PACKAGE), { mode: 0o600 });

    const { driver } = await launch(t, display, { appEnv });
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
    assert.equal(await driver.execute(`return ${DIALOG_TEXT};`), null);

    const second = spawnGroup(PROGRAM, [`korvan-learn://card-transfer/${TOKEN}`], {
      env: appEnv.env,
    });
    t.after(() => second.kill());
    assert.deepEqual(await second.exited, { code: 0, signal: null }, second.output());

    const shown = await driver.waitFor(DIALOG_TEXT, {
      timeout: 30_000,
      message: 'the transfer dialog',
    });
    assert.match(shown, /KORVAN Selka Übergabe/);
    assert.match(shown, /2 geprüfte Karten aus Biologie\/Zelle\.md/);
    assert.match(shown, /Ziel: Selka Inbox/);

    assert.equal(await driver.execute(`return ${clickButton('Importieren')};`), true);
    const done = await driver.waitFor(
      `(${DIALOG_TEXT})?.includes('importiert.') && ${DIALOG_TEXT}`,
      {
        timeout: 30_000,
        message: 'the import result',
      },
    );
    assert.match(done, /3 Karten wurden in Selka Inbox importiert\./);

    const cards = await invokeInPage(driver, 'plugin:sql|select', {
      db: 'sqlite:korvan-learn.db',
      query: `SELECT d.name AS deck, n.type AS type, c.template_key AS key
              FROM cards c JOIN decks d ON d.id = c.deck_id JOIN card_notes n ON n.id = c.note_id
              ORDER BY c.template_key`,
      values: [],
    });
    assert.deepEqual(cards, {
      ok: true,
      value: [
        { deck: 'Selka Inbox', type: 'basic', key: 'basic' },
        { deck: 'Selka Inbox', type: 'cloze', key: 'cloze:c1' },
        { deck: 'Selka Inbox', type: 'cloze', key: 'cloze:c2' },
      ],
    });
    await assert.rejects(access(packageFile), { code: 'ENOENT' });

    assert.equal(await driver.execute(`return ${clickButton('Fertig')};`), true);
    await driver.waitFor(`(${DIALOG_TEXT}) === null`, { message: 'the dialog to close' });
  });

  // Guards against: a package announced while a restore runs vanishing with the reload at the
  // restore's end — its file left behind, its cards never offered again.
  test('a package pending during a restore is offered again after the reload', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    Object.assign(appEnv.env, { LANGUAGE: 'en', LANG: 'en_US.UTF-8' });
    const tempFolder = path.join(appEnv.home, 'tmp');
    const transferFolder = path.join(tempFolder, 'korvan-card-transfer');
    await mkdir(transferFolder, { recursive: true, mode: 0o700 });
    appEnv.env.TMPDIR = tempFolder;
    const packageFile = path.join(transferFolder, `${TOKEN}.json`);
    await writeFile(packageFile, JSON.stringify(PACKAGE), { mode: 0o600 });
    const backup = path.join(appEnv.home, 'Sicherung.korvan');

    const { driver } = await launch(t, display, {
      appEnv,
      dialogAnswers: [{ save: backup }, { open: backup }],
    });
    /** @param {string} text */
    const shows = (text) => `(document.body.textContent ?? '').includes(${JSON.stringify(text)})`;
    /** @param {string} text */
    const click = async (text) => {
      const clicked = await driver.execute(
        `const button = [...document.querySelectorAll('button')].find(
           (b) => b.textContent.trim().startsWith(arguments[0]) && !b.disabled);
         button?.click();
         return Boolean(button);`,
        [text],
      );
      assert.ok(clicked, `no enabled button "${text}"`);
    };
    const workspace = `(${MOUNTED}) && document.querySelector('nav') !== null`;
    await driver.waitFor(shows('Start KORVAN Dedod'), { message: 'the onboarding' });
    await click('Start KORVAN Dedod');
    await driver.waitFor(workspace, { message: 'the workspace' });

    // A backup of the collection (one deck, so that the export is offered), chosen for a
    // restore.
    const inserted = await driver.executeAsync(
      `const done = arguments[0];
       const shell = window.korvanShell;
       (async () => {
         const db = await shell.invoke('plugin:sql|load', { db: 'sqlite:korvan-learn.db' });
         await shell.invoke('plugin:sql|execute', { db, values: [],
           query: "INSERT INTO decks (id, name, created_at) VALUES ('d', 'Deck', '2026-01-01T00:00:00.000Z')" });
       })().then(() => done(true), (error) => done(String(error)));`,
    );
    assert.equal(inserted, true);
    await click('Import');
    await driver.waitFor(`document.querySelector('[role="dialog"]') !== null`, {
      message: 'the import and export dialog',
    });
    await driver.execute(
      `[...document.querySelectorAll('[role="radio"]')].find((b) => b.textContent.includes('backup'))?.click();`,
    );
    await driver.waitFor(
      `[...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Export' && !b.disabled)`,
      { message: 'the export button' },
    );
    await click('Export');
    await driver.waitFor(shows('The KORVAN Dedod backup was saved successfully.'), {
      timeout: 30_000,
      message: 'the backup',
    });
    await click('Choose backup');
    await driver.waitFor(shows('Backup successfully validated'), {
      timeout: 30_000,
      message: 'the preview',
    });
    await click('Restore backup');

    // The package arrives; the restore starts under it and ends with the window's reload.
    const second = spawnGroup(PROGRAM, [`korvan-learn://card-transfer/${TOKEN}`], {
      env: appEnv.env,
    });
    t.after(() => second.kill());
    assert.deepEqual(await second.exited, { code: 0, signal: null }, second.output());
    await driver.waitFor(`(${DIALOG_TEXT})?.includes('Biologie/Zelle.md') === true`, {
      timeout: 30_000,
      message: 'the transfer dialog',
    });
    await driver.execute('window.__beforeRestore = true;');
    await click('Restore now');
    await until(
      async () => driver.execute(`return window.__beforeRestore !== true && (${workspace});`),
      { timeout: 60_000, message: () => 'the window to reload after the restore' },
    );

    const shown = await driver.waitFor(DIALOG_TEXT, {
      timeout: 30_000,
      message: 'the transfer dialog after the reload',
    });
    assert.match(shown, /2 geprüfte Karten aus Biologie\/Zelle\.md/);
    assert.equal(await driver.execute(`return ${clickButton('Importieren')};`), true);
    const done = await driver.waitFor(
      `(${DIALOG_TEXT})?.includes('importiert.') && ${DIALOG_TEXT}`,
      { timeout: 30_000, message: 'the import result' },
    );
    assert.match(done, /3 Karten wurden in Selka Inbox importiert\./);
    await assert.rejects(access(packageFile), { code: 'ENOENT' });
  });
});

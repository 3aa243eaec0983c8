// A card transfer from KORVAN Selka in the real window: a package in the transfer folder,
// announced by a second start with its link, imported from the dialog into the inbox deck.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { access, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { startDisplay } from './harness/display.mjs';
import { PROGRAM, createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, invokeInPage, launch } from './harness/session.mjs';
import { spawnGroup } from './harness/process.mjs';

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
});

// Cards from outside in the real window: a transfer brings a card of 20,000 nested quotes and a
// card whose text names images on a local web server; the deck opens, both cards are studied,
// and the server never hears from the program.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';

import { startDisplay } from './harness/display.mjs';
import { PROGRAM, createAppEnv } from './harness/app-env.mjs';
import { MOUNTED, launch } from './harness/session.mjs';
import { spawnGroup } from './harness/process.mjs';

const TOKEN = 'e2e_untrusted-1';
const WORKSPACE = `document.querySelector('nav') !== null`;
const DIALOG = `document.querySelector('[role="dialog"]')`;

/** @param {string} text */
const shows = (text) => `(document.body.textContent ?? '').includes(${JSON.stringify(text)})`;

/** @type {import('./harness/display.mjs').Display} */
let display;
/** @type {string[]} */
const heard = [];
/** @type {import('node:http').Server} */
let server;
let port = 0;

before(async () => {
  display = await startDisplay();
  server = createServer((request, response) => {
    heard.push(`${request.method} ${request.url}`);
    response.writeHead(200, { 'Content-Type': 'image/png', 'Access-Control-Allow-Origin': '*' });
    response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
  port = /** @type {import('node:net').AddressInfo} */ (server.address()).port;
});
after(async () => {
  await new Promise((resolve) => server?.close(() => resolve(undefined)));
  await display?.stop();
});

/**
 * Clicks the enabled button whose text starts with `text`, inside `scope` (a selector).
 * @param {import('./harness/webdriver.mjs').Driver} driver
 */
async function clickWhenReady(driver, text, scope = 'body') {
  const find = `[...(document.querySelector(${JSON.stringify(scope)})?.querySelectorAll('button') ?? [])]
    .find((b) => b.textContent.trim().startsWith(${JSON.stringify(text)}) && !b.disabled)`;
  await driver.waitFor(`Boolean(${find})`, { timeout: 30_000, message: `the button "${text}"` });
  assert.equal(await driver.execute(`const b = ${find}; b?.click(); return Boolean(b);`), true);
}

describe('cards from outside', { timeout: 240_000 }, () => {
  // Guards against: a deck whose 20 KB nested-quote card froze the window for minutes when
  // opened or studied, and card images that told their sender when and where a card is studied.
  test('a transferred deep card and remote images: the deck opens and studies, nothing goes out', async (t) => {
    const appEnv = await createAppEnv(display);
    t.after(() => appEnv.cleanup());
    Object.assign(appEnv.env, { LANGUAGE: 'de', LANG: 'de_DE.UTF-8' });
    const tempFolder = path.join(appEnv.home, 'tmp');
    const transferFolder = path.join(tempFolder, 'korvan-card-transfer');
    await mkdir(transferFolder, { recursive: true, mode: 0o700 });
    appEnv.env.TMPDIR = tempFolder;
    const remote = `http://127.0.0.1:${port}`;
    const cards = [
      { type: 'basic', front: '>'.repeat(20_000), back: 'Tief' },
      {
        type: 'basic',
        front: `Wer ist das? ![Katze](${remote}/katze.png)`,
        back: `![Hund](${remote}/hund.png) und <img src="${remote}/roh.png">`,
      },
    ];
    await writeFile(
      path.join(transferFolder, `${TOKEN}.json`),
      JSON.stringify({
        schemaVersion: 1,
        source: { application: 'KORVAN Selka', notePath: 'Fremd.md' },
        cards,
      }),
      { mode: 0o600 },
    );

    const { driver } = await launch(t, display, { appEnv });
    await driver.waitFor(shows('KORVAN Dedod starten'), { message: 'the onboarding' });
    await clickWhenReady(driver, 'KORVAN Dedod starten');
    await driver.waitFor(`(${MOUNTED}) && (${WORKSPACE})`, { message: 'the workspace' });

    const second = spawnGroup(PROGRAM, [`korvan-learn://card-transfer/${TOKEN}`], {
      env: appEnv.env,
    });
    t.after(() => second.kill());
    assert.deepEqual(await second.exited, { code: 0, signal: null }, second.output());
    await clickWhenReady(driver, 'Importieren', '[role="dialog"]');
    await driver.waitFor(shows('importiert.'), { timeout: 30_000, message: 'the import' });
    await clickWhenReady(driver, 'Fertig', '[role="dialog"]');
    await driver.waitFor(`${DIALOG} === null`, { message: 'the dialog closed' });

    // The deck opens: the window answers (a script runs) and shows the deck's cards.
    await clickWhenReady(driver, 'Decks', 'nav');
    await driver.waitFor(`document.querySelector('section[aria-label] button[aria-expanded]')`, {
      message: 'the deck sections',
    });
    await driver.execute(
      `document.querySelectorAll('section[aria-label] button[aria-expanded="false"]')
         .forEach((b) => b.click());`,
    );
    await clickWhenReady(driver, 'Öffnen', '[data-testid="deck-card"]');
    await driver.waitFor(shows('2 Lernkarten'), { timeout: 30_000, message: 'the deck detail' });

    await clickWhenReady(driver, 'Lernen starten');
    let studied = 0;
    for (;;) {
      const state = await driver.waitFor(
        `${shows('Sitzung abgeschlossen')} ? 'done'
           : [...document.querySelectorAll('button')].some(
               (b) => b.textContent.trim().startsWith('Antwort zeigen') && !b.disabled) ? 'question'
           : null`,
        { timeout: 30_000, message: 'a question or the completion screen' },
      );
      if (state === 'done') break;
      assert.ok(studied < 4, 'the session does not end');
      studied += 1;
      await clickWhenReady(driver, 'Antwort zeigen');
      await clickWhenReady(driver, 'Einfach');
      await driver.waitFor(`!${shows('Einfach')} || ${shows('Sitzung abgeschlossen')}`, {
        timeout: 30_000,
        message: 'the rating taken',
      });
      if (studied === 1 || studied === 2) {
        // Whatever card came first, the remote images show as text, never as loaded images.
        assert.equal(
          await driver.execute(`return document.querySelectorAll('img[src^="http"]').length;`),
          0,
        );
      }
    }
    assert.equal(studied, 2);

    // The deck's preview and the editor, with its own preview, show the image card too.
    await clickWhenReady(driver, 'Zurück zum Deck');
    const imageRow = `[...document.querySelectorAll('[role="listbox"] [role="option"]')]
      .find((row) => row.textContent.includes('Wer ist das'))`;
    await driver.waitFor(`Boolean(${imageRow})`, {
      timeout: 30_000,
      message: 'the image card row',
    });
    await driver.execute(`${imageRow}.click();`);
    const preview = `document.querySelector('[data-testid="learning-item-preview"]')`;
    await driver.waitFor(`${preview}?.textContent.includes('Wer ist das')`, {
      message: 'the image card in the preview',
    });
    await clickWhenReady(driver, 'Bearbeiten', '[data-testid="learning-item-preview"]');
    await driver.waitFor(`${DIALOG} !== null`, { message: 'the card editor' });
    await clickWhenReady(driver, 'Vorschau', '[role="dialog"]');
    await driver.waitFor(`${DIALOG}?.textContent.includes('<${remote}/katze.png>')`, {
      message: 'the editor preview showing the image address as text',
    });
    assert.equal(
      await driver.execute(`return document.querySelectorAll('img[src^="http"]').length;`),
      0,
    );

    // The page itself cannot reach the server either: the policy refuses loads and requests.
    const tried = await driver.executeAsync(
      `const [remote, done] = arguments;
       const image = new Image();
       image.src = remote + '/direkt.png';
       fetch(remote + '/abruf').then(() => done('fetched'), () => done('refused'));`,
      [remote],
    );
    assert.equal(tried, 'refused');
    assert.deepEqual(heard, []);
  });
});

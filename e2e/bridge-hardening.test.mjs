// What a hostile page can post to the bridge, in the real window: nothing ends the program, and
// every failure arrives as a plain string.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startDisplay } from './harness/display.mjs';
import { MOUNTED, invokeInPage, launch } from './harness/session.mjs';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

describe('bridge hardening', { timeout: 120_000 }, () => {
  // Guards against: a message nested 100,000 levels deep ending the program (stack overflow in
  // a recursive parser or writer), and a lone surrogate in the arguments rejecting with an
  // Error object instead of a plain string.
  test('a deep message and a lone surrogate are answered with plain error texts', async (t) => {
    const { driver } = await launch(t, display);
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });

    const deep = await driver.executeAsync(
      `const done = arguments[0];
       const message = '{"cmd":"plugin:path|resolve_directory","topFrame":true,"args":{"x":' +
         '['.repeat(100000) + ']'.repeat(100000) + '}}';
       window.webkit.messageHandlers.korvan.postMessage(message).then(
         (reply) => done({ reply: JSON.parse(reply) }), (error) => done({ error: String(error) }));`,
    );
    assert.deepEqual(deep, {
      reply: { ok: false, error: 'malformed call: nested deeper than 512 levels' },
    });

    const surrogate = await driver.executeAsync(
      `const done = arguments[0];
       window.korvanShell.invoke('create_single_card_note', { front: String.fromCharCode(0xd800) })
         .then((value) => done({ ok: true, value }),
               (reason) => done({ ok: false, type: typeof reason, reason: String(reason) }));`,
    );
    assert.equal(surrogate.ok, false);
    assert.equal(surrogate.type, 'string', surrogate.reason);
    assert.match(
      surrogate.reason,
      /^invalid args `databasePath` for command `create_single_card_note`/,
    );

    // The program still answers.
    assert.equal((await invokeInPage(driver, 'plugin:deep-link|get_current')).ok, true);
  });
});

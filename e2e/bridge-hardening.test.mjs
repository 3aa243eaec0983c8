// What a hostile page can post to the bridge, in the real window: nothing ends the program, and
// every failure arrives as a plain string.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';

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

  // Guards against: a NUL byte walking past the file scope's deny list (the scope compared the
  // whole text, the system calls stopped at the NUL), so the page could write the saved scope
  // and reach every file after a restart; and a stored data root of "/" opening everything.
  test('the page cannot widen its own reach for the next start', async (t) => {
    const { appEnv, driver } = await launch(t, display);
    const privateFile = path.join(appEnv.home, 'private.txt');
    await writeFile(privateFile, 'not the program’s');
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
    const everything = JSON.stringify([{ path: '/', recursive: true }]);
    for (const name of ['.persisted-scope.json\u0000', '.persisted-scope.json\u0000/x']) {
      const written = await invokeInPage(driver, 'plugin:fs|write_text_file', {
        path: name,
        data: everything,
        options: { baseDir: 14 },
      });
      assert.deepEqual(written, {
        ok: false,
        type: 'string',
        reason: 'forbidden path: the path contains a NUL byte',
      });
    }
    const rid = await invokeInPage(driver, 'plugin:store|load', { path: 'storage-bootstrap.json' });
    assert.equal(rid.ok, true, rid.reason);
    await invokeInPage(driver, 'plugin:store|set', { rid: rid.value, key: 'dataRoot', value: '/' });
    assert.equal((await invokeInPage(driver, 'plugin:store|save', { rid: rid.value })).ok, true);
    await driver.deleteSession();

    const restarted = await launch(t, display, { appEnv });
    await restarted.driver.waitFor(MOUNTED, { message: 'the start page to mount again' });
    for (const file of ['/etc/hostname', privateFile]) {
      const read = await invokeInPage(restarted.driver, 'plugin:fs|read_text_file', { path: file });
      assert.equal(read.ok, false, file);
      assert.match(read.reason, /^forbidden path: /, file);
    }
  });
});

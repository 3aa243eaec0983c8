// The page's calls into the shell, in the real window: the allow-list, the opener, and deep
// links from the command line and from a second start.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startDisplay } from './harness/display.mjs';
import { PROGRAM } from './harness/app-env.mjs';
import { MOUNTED, invokeInPage, launch } from './harness/session.mjs';
import { spawnGroup } from './harness/process.mjs';

const LINK = 'korvan-learn://card-transfer/abc_123';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

describe('bridge', { timeout: 120_000 }, () => {
  // Guards against: the page opening URLs through the opener (not on the allow-list), the
  // reveal command being refused, a path outside the file scope reaching it, and rejections
  // arriving as objects instead of plain text.
  test('the allow-list refuses open_url and lets reveal_item_in_dir reach the opener', async (t) => {
    const { appEnv, driver } = await launch(t, display);
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });

    const refused = await invokeInPage(driver, 'plugin:opener|open_url', {
      url: 'https://example.com',
    });
    assert.deepEqual(refused, {
      ok: false,
      type: 'string',
      reason: 'Command plugin:opener|open_url not allowed by the permissions of window main',
    });

    const missing = `${appEnv.cacheHome}/app.korvan.dedod/nonexistent/file.txt`;
    const reveal = await invokeInPage(driver, 'plugin:opener|reveal_item_in_dir', {
      path: missing,
    });
    assert.equal(reveal.ok, false);
    assert.equal(reveal.reason, `cannot reveal ${missing}: no such file or folder`);

    const outside = '/etc/hostname';
    const forbidden = await invokeInPage(driver, 'plugin:opener|reveal_item_in_dir', {
      path: outside,
    });
    assert.equal(forbidden.ok, false);
    assert.equal(forbidden.reason, `cannot reveal: forbidden path: ${outside}`);
  });

  // Guards against: links of a second start getting lost or arriving twice.
  test('a second start delivers its link as one deep-link://new-url event', async (t) => {
    const { appEnv, driver } = await launch(t, display);
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
    assert.equal((await invokeInPage(driver, 'plugin:deep-link|get_current')).value, null);

    // The page's own transfer dialog listens from the start, so a listener of the test added now
    // hears the event beside it (keeping an event until the first listener is a C++ test).
    await driver.executeAsync(
      `const done = arguments[0];
       window.__links = [];
       window.korvanShell.listen('deep-link://new-url', (e) => window.__links.push(e.payload))
         .then(() => done(true));`,
    );
    const second = spawnGroup(PROGRAM, [LINK], { env: appEnv.env });
    t.after(() => second.kill());
    assert.deepEqual(await second.exited, { code: 0, signal: null }, second.output());

    await driver.waitFor('window.__links.length > 0', { message: 'the forwarded link' });
    // Nothing more arrives.
    await driver.executeAsync('const done = arguments[0]; setTimeout(() => done(true), 300);');
    assert.deepEqual(await driver.execute('return window.__links;'), [[LINK]]);
  });

  // Guards against: a transfer link being lost on a cold start, or shown again after a reload.
  test('a start with a link answers it from get_current, and after a reload answers null', async (t) => {
    const { driver } = await launch(t, display, { args: [LINK] });
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
    assert.deepEqual(await invokeInPage(driver, 'plugin:deep-link|get_current'), {
      ok: true,
      value: [LINK],
    });

    await driver.execute('window.__beforeReload = true; location.reload();');
    await driver.waitFor(`!window.__beforeReload && (${MOUNTED})`, {
      message: 'the reloaded page to mount',
    });
    assert.deepEqual(await invokeInPage(driver, 'plugin:deep-link|get_current'), {
      ok: true,
      value: null,
    });
  });
});

// Starting the real program in its own window: first and returning starts, what the window
// may load, and the single-instance hand-over.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';

import { SCREEN, startDisplay } from './harness/display.mjs';
import { IDENTIFIER, PROGRAM } from './harness/app-env.mjs';
import { MOUNTED, TITLE, launch as launchProgram } from './harness/session.mjs';
import { spawnGroup, until } from './harness/process.mjs';
import { windowsNamed } from './harness/x11.mjs';

const LAUNCHED_KEY = 'korvan-learn:has-launched';

/** @type {import('./harness/display.mjs').Display} */
let display;
before(async () => {
  display = await startDisplay();
});
after(async () => {
  await display?.stop();
});

/**
 * @param {import('node:test').TestContext} t
 * @param {{appEnv?: import('./harness/app-env.mjs').AppEnv}} [options]
 */
function launch(t, options) {
  return launchProgram(t, display, options);
}

/** @param {string} name */
function countWindows(name = TITLE) {
  return windowsNamed(display.display, name).then((found) => found.length);
}

// Samples the splash from this moment on: its computed display now, at every class change
// and every frame, until it leaves the DOM. The earliest sample is as early as a script can
// run after the session attaches. Read back with `splashRecord`.
const WATCH_SPLASH = `
  const splash = document.getElementById('korvan-startup');
  const root = document.getElementById('root');
  const record = {
    returning: document.documentElement.getAttribute('data-korvan-returning'),
    presentAtFirstLook: Boolean(splash),
    samples: [],
    readyWithMountedRoot: null,
    removed: !splash,
  };
  window.__korvanSplash = record;
  if (!splash) return record;
  const sample = () => {
    if (!splash.isConnected) return;
    record.samples.push({
      display: getComputedStyle(splash).display,
      ready: splash.classList.contains('korvan-startup-ready'),
      rootMounted: root.childElementCount > 0,
    });
    if (record.readyWithMountedRoot === null && splash.classList.contains('korvan-startup-ready')) {
      record.readyWithMountedRoot = root.childElementCount > 0;
    }
  };
  sample();
  new MutationObserver(sample).observe(splash, { attributes: true, attributeFilter: ['class'] });
  new MutationObserver(() => {
    if (!splash.isConnected) record.removed = true;
  }).observe(splash.parentNode, { childList: true });
  const everyFrame = () => {
    sample();
    if (splash.isConnected) requestAnimationFrame(everyFrame);
  };
  requestAnimationFrame(everyFrame);
  return record;
`;

/** @param {import('./harness/webdriver.mjs').Driver} driver */
async function splashRecord(driver) {
  await driver.waitFor('window.__korvanSplash?.removed', {
    message: 'the startup splash to be removed',
  });
  return driver.execute('return window.__korvanSplash;');
}

/**
 * Text of one `[group]` of a desktop key file.
 * @param {string} text
 * @param {string} group
 */
function keyFileGroup(text, group) {
  const start = text.indexOf(`[${group}]\n`);
  if (start < 0) return '';
  const rest = text.slice(start + group.length + 3);
  const next = rest.search(/^\[/m);
  return next < 0 ? rest : rest.slice(0, next);
}

describe('program startup', { timeout: 120_000 }, () => {
  // Guards against: a second window, a window or page that does not fill the screen, the splash
  // flashing on a first start, the first start not being remembered, the page losing its secure
  // context (no crypto.randomUUID), and the link scheme not being registered.
  // matchbox sizes every main window to the screen, so a missing maximize request alone would
  // not show here.
  test('first start opens one maximized window without the splash and remembers the launch', async (t) => {
    const { appEnv, driver } = await launch(t);
    const first = await driver.execute(WATCH_SPLASH);
    assert.equal(first.returning, null, 'a first start must not be treated as a returning one');

    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
    const windows = await until(
      async () => {
        const found = await windowsNamed(display.display, TITLE);
        return (
          found.length === 1 &&
          found[0].width >= SCREEN.width - 4 &&
          found[0].height >= SCREEN.height - 4 &&
          found
        );
      },
      { message: `one maximized "${TITLE}" window`, timeout: 10_000 },
    ).catch(async (error) => {
      error.message += `; windows: ${JSON.stringify(await windowsNamed(display.display, TITLE))}`;
      throw error;
    });
    assert.equal(windows.length, 1);
    assert.equal(await driver.title(), TITLE);
    const rect = await driver.getWindowRect();
    assert.ok(
      rect.width >= SCREEN.width - 4 && rect.height >= SCREEN.height - 4,
      `window rect ${JSON.stringify(rect)}`,
    );
    const viewport = await driver.execute('return [innerWidth, innerHeight];');
    assert.ok(
      viewport[0] >= SCREEN.width - 4 && viewport[1] >= SCREEN.height - 4,
      `viewport ${viewport}`,
    );

    const splash = await splashRecord(driver);
    assert.deepEqual(
      splash.samples.filter((sample) => sample.display !== 'none'),
      [],
      'the splash must stay hidden for its whole life on a first start',
    );
    assert.equal(
      await driver.execute(`return localStorage.getItem(${JSON.stringify(LAUNCHED_KEY)});`),
      '1',
    );

    const [secure, uuid] = await driver.execute(
      'return [window.isSecureContext, crypto.randomUUID()];',
    );
    assert.equal(secure, true, 'app:// pages must be a secure context');
    assert.match(uuid, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);

    const desktopFile = path.join(appEnv.dataHome, 'applications', 'korvan-learn-handler.desktop');
    const mimeapps = path.join(appEnv.configHome, 'mimeapps.list');
    const entry = await until(() => readFile(desktopFile, 'utf8'), { message: desktopFile });
    assert.match(
      keyFileGroup(entry, 'Desktop Entry'),
      /^MimeType=x-scheme-handler\/korvan-learn;$/m,
    );
    const defaults = keyFileGroup(
      await until(() => readFile(mimeapps, 'utf8'), { message: mimeapps }),
      'Default Applications',
    );
    assert.match(defaults, /^x-scheme-handler\/korvan-learn=korvan-learn-handler\.desktop$/m);
  });

  // Guards against: local storage not surviving a restart (no splash for a returning user),
  // and the splash staying up, or leaving before the application has rendered.
  test('a returning start shows the splash until the root has mounted, then removes it', async (t) => {
    const { appEnv, driver: firstDriver } = await launch(t);
    await firstDriver.waitFor(`localStorage.getItem(${JSON.stringify(LAUNCHED_KEY)}) === '1'`, {
      message: 'the first start to be remembered',
    });
    await firstDriver.deleteSession();
    // WebKit's default folder would persist too; the program keeps storage in its own data folder.
    const storage = path.join(appEnv.dataHome, IDENTIFIER, 'webview', 'localstorage');
    assert.ok((await readdir(storage).catch(() => [])).length > 0, `nothing stored in ${storage}`);

    const { driver } = await launch(t, { appEnv });
    const first = await driver.execute(WATCH_SPLASH);
    assert.equal(first.returning, 'true', 'local storage from the first start was not seen');
    assert.ok(first.presentAtFirstLook, 'the splash was already gone at the first look');
    assert.equal(first.samples[0].display, 'flex', 'the splash must show on a returning start');

    const splash = await splashRecord(driver);
    assert.equal(
      splash.readyWithMountedRoot,
      true,
      'the splash must fade out only once the root has rendered',
    );
    assert.ok(
      splash.samples.every((sample) => sample.display === 'flex' || sample.ready),
      `the splash was hidden before it faded: ${JSON.stringify(splash.samples)}`,
    );
    assert.equal(await driver.execute("return document.getElementById('korvan-startup');"), null);
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
  });

  // Guards against: the asset server answering unknown paths with an error instead of the
  // start page, the window following a navigation off app://localhost (typed or from a link),
  // and links or scripts opening a second window.
  test('the window shows only its own pages, falls back to the start page, and never opens another', async (t) => {
    const { driver } = await launch(t);
    await driver.waitFor(MOUNTED, { message: 'the first page to mount' });

    for (const url of ['app://localhost/decks/some-section', 'app://localhost/']) {
      await driver.navigate(url);
      assert.equal(await driver.currentUrl(), url);
      await driver.waitFor(MOUNTED, { message: `the start page to mount at ${url}` });
    }
    const home = 'app://localhost/';

    // A foreign page served here would load at once; that it never does shows the refusal.
    const requests = [];
    const server = http.createServer((request, response) => {
      requests.push(request.url);
      response.end('<title>foreign</title>foreign');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    t.after(() => new Promise((resolve) => server.close(resolve)));
    const foreign = `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}/`;

    // A refused navigation never finishes loading, so the driver gives up after its page-load timeout.
    await driver.setTimeouts({ pageLoad: 2_000 });
    for (const url of ['https://example.invalid/', foreign]) {
      await driver.navigate(url).catch(() => {});
      assert.equal(
        await driver.execute('return location.href;'),
        home,
        `the window followed ${url}`,
      );
    }
    // Same for a link in the page itself.
    await driver.execute(
      'const a = document.createElement("a"); a.href = arguments[0]; document.body.append(a); a.click();',
      [foreign],
    );
    await assert.rejects(
      until(
        async () => requests.length > 0 || (await driver.execute('return location.href;')) !== home,
        { timeout: 2_000 },
      ),
      /timed out/,
      `a link navigated the window away (requests: ${JSON.stringify(requests)})`,
    );
    assert.deepEqual(requests, []);
    await driver.waitFor(MOUNTED, { message: 'the start page to still be shown' });

    const opened = await driver.execute(`
      const a = document.createElement('a');
      a.target = '_blank';
      a.href = 'app://localhost/x';
      document.body.append(a);
      a.click();
      return window.open('app://localhost/y');
    `);
    assert.equal(opened, null, 'window.open must not return a window');
    // A round trip through the program's main loop lets any window request be handled first.
    await driver.execute('return 1;');
    assert.equal((await driver.windowHandles()).length, 1);
    assert.equal(await countWindows(), 1);
    assert.equal(await driver.execute('return location.href;'), home);
  });

  // Guards against: a second start opening its own window or failing instead of handing its
  // command line (here a link) to the running instance and leaving.
  test('a second start hands over to the running instance and exits with status 0', async (t) => {
    const { appEnv, driver } = await launch(t);
    await driver.waitFor(MOUNTED, { message: 'the start page to mount' });
    await until(async () => (await countWindows()) === 1, { message: `one "${TITLE}" window` });
    const primary = await driver.programPids();
    assert.equal(primary.length, 1);

    const second = spawnGroup(PROGRAM, ['korvan-learn://card-transfer/abc_123'], {
      env: appEnv.env,
    });
    t.after(() => second.kill());
    let timer;
    const exit = await Promise.race([
      second.exited,
      new Promise((resolve) => (timer = setTimeout(resolve, 10_000, 'timeout'))),
    ]).finally(() => clearTimeout(timer));
    assert.notEqual(
      exit,
      'timeout',
      `the second start did not end within 10 s; output:\n${second.output()}`,
    );
    assert.deepEqual(exit, { code: 0, signal: null }, `second start output:\n${second.output()}`);

    // The first instance keeps running and handles the forwarded link without a new window.
    await driver.execute('return 1;');
    assert.deepEqual(await driver.programPids(), primary);
    assert.equal(await countWindows(), 1);
    await driver.waitFor(MOUNTED, { message: 'the running instance to still show its page' });
  });
});

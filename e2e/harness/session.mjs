// A program under WebDriver for one test: a fresh user (or a given one, to start again as the
// same user) and a session on a newly launched program, torn down when the test ends.
import { createAppEnv } from './app-env.mjs';
import { Driver } from './webdriver.mjs';

export const TITLE = 'KORVAN Dedod';
export const MOUNTED = `document.documentElement.dataset.korvanMounted === 'true' &&
  (document.getElementById('root')?.textContent ?? '').includes(${JSON.stringify(TITLE)})`;

/**
 * @param {import('node:test').TestContext} t
 * @param {import('./display.mjs').Display} display
 * @param {{appEnv?: import('./app-env.mjs').AppEnv, args?: string[]}} [options]
 */
export async function launch(t, display, { appEnv, args = [] } = {}) {
  if (!appEnv) {
    const created = await createAppEnv(display);
    t.after(() => created.cleanup());
    appEnv = created;
  }
  const driver = await Driver.start(appEnv.env);
  t.after(() => driver.stop());
  await driver.newSession({ args });
  return { appEnv, driver };
}

/** Runs `window.korvanShell.invoke` in the page; resolves with {ok, value} or {ok: false, reason, type}. */
export function invokeInPage(driver, command, args = {}) {
  return driver.executeAsync(
    `const [command, args, done] = arguments;
     window.korvanShell.invoke(command, args).then(
       (value) => done({ ok: true, value }),
       (reason) => done({ ok: false, reason, type: typeof reason }));`,
    [command, args],
  );
}

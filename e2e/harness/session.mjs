// A program under WebDriver for one test: a fresh user (or a given one, to start again as the
// same user) and a session on a newly launched program, torn down when the test ends.
import { createAppEnv } from './app-env.mjs';
import { Driver } from './webdriver.mjs';

export const TITLE = 'KORVAN Dedod';
/** Automation sessions take the dialogs' answers from here instead of showing native dialogs. */
export const DIALOG_ANSWERS_VARIABLE = 'KORVAN_DEDOD_DIALOG_ANSWERS';
export const MOUNTED = `document.documentElement.dataset.korvanMounted === 'true' &&
  (document.getElementById('root')?.textContent ?? '').includes(${JSON.stringify(TITLE)})`;

/**
 * One scripted dialog answer, taken by the next dialog call in order: a chosen file (or files),
 * a folder, a save path, cancel in a file dialog, or a message box's OK/Yes (true) or
 * Cancel/No (false). A call with no answer left, or of another kind, is refused.
 * @typedef {{open: string | string[]} | {folder: string} | {save: string} | {cancel: true} | {message: boolean}} DialogAnswer
 */

/**
 * Starts the program; `dialogAnswers` are what its dialogs answer in this run (none: every
 * dialog call is refused).
 * @param {import('node:test').TestContext} t
 * @param {import('./display.mjs').Display} display
 * @param {{appEnv?: import('./app-env.mjs').AppEnv, args?: string[], dialogAnswers?: DialogAnswer[]}} [options]
 */
export async function launch(t, display, { appEnv, args = [], dialogAnswers = [] } = {}) {
  if (!appEnv) {
    const created = await createAppEnv(display);
    t.after(() => created.cleanup());
    appEnv = created;
  }
  // The driver hands its environment down to the program it starts.
  const env = { ...appEnv.env, [DIALOG_ANSWERS_VARIABLE]: JSON.stringify(dialogAnswers) };
  const driver = await Driver.start(env);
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

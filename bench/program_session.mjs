// What the window benchmarks share: the real program started under WebDriver with no dialog
// answers, once its page has mounted, and the median of a run's figures.
import { Driver } from '../e2e/harness/webdriver.mjs';
import { MOUNTED, DIALOG_ANSWERS_VARIABLE } from '../e2e/harness/session.mjs';

/** Starts the program in `env` (plus `extraEnv`) and waits for its page to mount. */
export async function startProgram(env, extraEnv = {}) {
  const driver = await Driver.start({ ...env, [DIALOG_ANSWERS_VARIABLE]: '[]', ...extraEnv });
  try {
    await driver.newSession();
    await driver.setTimeouts({ script: 60_000 });
    await driver.waitFor(MOUNTED, { timeout: 120_000, message: 'the page to mount' });
  } catch (error) {
    await driver.stop();
    throw error;
  }
  return driver;
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
};

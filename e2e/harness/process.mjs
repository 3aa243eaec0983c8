// Child processes that run in their own process group, so cleanup reaches everything they start.
import { spawn } from 'node:child_process';

/**
 * @typedef {object} Child
 * @property {import('node:child_process').ChildProcess} proc
 * @property {() => string} output  stdout and stderr collected so far (for failure messages)
 * @property {Promise<{code: number|null, signal: string|null}>} exited
 * @property {() => Promise<void>} kill  ends the whole process group and waits for the leader
 */

/**
 * @param {string} command
 * @param {string[]} args
 * @param {import('node:child_process').SpawnOptions} [options]
 * @returns {Child}
 */
export function spawnGroup(command, args, options = {}) {
  const proc = spawn(command, args, {
    stdio: ['ignore', 'pipe', 'pipe'],
    ...options,
    detached: true,
  });
  let output = '';
  const keep = (chunk) => {
    output += chunk.toString();
    // Enough to explain a failure without growing without bound.
    if (output.length > 200_000) output = output.slice(-100_000);
  };
  proc.stdout?.on('data', keep);
  proc.stderr?.on('data', keep);
  const exited = new Promise((resolve) => {
    if (proc.exitCode !== null || proc.signalCode !== null) {
      resolve({ code: proc.exitCode, signal: proc.signalCode });
    }
    proc.once('exit', (code, signal) => resolve({ code, signal }));
    proc.once('error', (error) => {
      keep(`spawn ${command} failed: ${error.message}\n`);
      resolve({ code: null, signal: null });
    });
  });

  async function kill() {
    const pgid = proc.pid;
    if (pgid === undefined) return;
    signalGroup(pgid, 'SIGTERM');
    const done = await Promise.race([exited.then(() => true), delay(3000).then(() => false)]);
    // The leader may be gone while others in its group linger; SIGKILL reaches them all.
    signalGroup(pgid, 'SIGKILL');
    if (!done) await exited;
  }

  return { proc, output: () => output, exited, kill };
}

/** @param {number} pgid @param {NodeJS.Signals} signal */
export function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
  } catch (error) {
    if (/** @type {NodeJS.ErrnoException} */ (error).code !== 'ESRCH') throw error;
  }
}

/** @param {number} ms */
export function delay(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms).unref?.());
}

/**
 * Polls `check` until it returns a truthy value or the deadline passes.
 * @template T
 * @param {() => T | Promise<T>} check
 * @param {{timeout?: number, interval?: number, message?: string | (() => string)}} [options]
 * @returns {Promise<T>}
 */
export async function until(
  check,
  { timeout = 10_000, interval = 50, message = 'condition' } = {},
) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
      lastError = undefined;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() >= deadline) {
      const text = typeof message === 'function' ? message() : message;
      const cause = lastError ? ` (last error: ${lastError.message ?? lastError})` : '';
      throw new Error(`timed out after ${timeout} ms waiting for ${text}${cause}`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

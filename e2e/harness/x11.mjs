// Windows as the X server sees them, independent of the program and of WebDriver.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

/**
 * @typedef {{id: string, name: string | null, depth: number, width: number, height: number, x: number, y: number}} XWindow
 */

/**
 * Every window under the root. The window manager reparents client windows into its own
 * frames, so the application's top-level windows are found by name at any depth.
 * @param {string} display
 * @returns {Promise<XWindow[]>}
 */
export async function allWindows(display) {
  const { stdout } = await run('xwininfo', ['-root', '-tree'], {
    env: { ...process.env, DISPLAY: display },
  });
  /** @type {XWindow[]} */
  const windows = [];
  // e.g. `        0x20000e "KORVAN Dedod": ("korvan-learn" "Korvan-learn")  1400x900+0+0  +0+0`
  const line =
    /^(\s+)(0x[0-9a-f]+) (?:"((?:[^"\\]|\\.)*)"|\(has no name\)).*?\s(\d+)x(\d+)([+-]-?\d+)([+-]-?\d+)\s/;
  for (const text of stdout.split('\n')) {
    const match = line.exec(text);
    if (!match) continue;
    windows.push({
      id: match[2],
      name: match[3] ?? null,
      depth: match[1].length,
      width: Number(match[4]),
      height: Number(match[5]),
      x: Number(match[6].replace('+-', '-')),
      y: Number(match[7].replace('+-', '-')),
    });
  }
  return windows;
}

/**
 * @param {string} display
 * @param {string} name
 */
export async function windowsNamed(display, name) {
  return (await allWindows(display)).filter((window) => window.name === name);
}

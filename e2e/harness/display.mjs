// A private X display with a window manager (so windows can be maximized) and a private
// D-Bus session bus, for one test file.
import { spawnGroup, until } from './process.mjs';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

export const SCREEN = { width: 1400, height: 900 };

/**
 * @typedef {object} Display
 * @property {string} display        value for DISPLAY, e.g. ":12"
 * @property {string} busAddress     value for DBUS_SESSION_BUS_ADDRESS
 * @property {() => Promise<void>} stop
 */

/**
 * @param {{width?: number, height?: number}} [screen]  the screen size (default SCREEN);
 *   matchbox sizes the maximized window to it
 * @returns {Promise<Display>}
 */
export async function startDisplay({ width = SCREEN.width, height = SCREEN.height } = {}) {
  const children = [];
  const stop = async () => {
    for (const child of children.reverse()) await child.kill();
  };
  try {
    // -displayfd lets Xvfb choose a free display number and tell us on fd 3.
    const xvfb = spawnGroup(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'],
      { stdio: ['ignore', 'pipe', 'pipe', 'pipe'] },
    );
    children.push(xvfb);
    let announced = '';
    xvfb.proc.stdio[3]?.on('data', (chunk) => (announced += chunk.toString()));
    const number = await until(() => /^(\d+)\n/.exec(announced)?.[1], {
      timeout: 15_000,
      message: () => `Xvfb to announce its display; output:\n${xvfb.output()}`,
    });
    const display = `:${number}`;

    const wm = spawnGroup('matchbox-window-manager', ['-use_titlebar', 'no'], {
      env: { ...process.env, DISPLAY: display },
    });
    children.push(wm);
    // A window maximized before the manager runs would keep its default size.
    const xEnv = { ...process.env, DISPLAY: display };
    await until(
      async () =>
        (await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env: xEnv })).stdout.includes(
          'window id',
        ),
      {
        timeout: 15_000,
        message: () => `the window manager to start; output:\n${wm.output()}`,
      },
    );

    const bus = spawnGroup('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
      env: { ...process.env, DISPLAY: display },
    });
    children.push(bus);
    let busOut = '';
    bus.proc.stdout?.on('data', (chunk) => (busOut += chunk.toString()));
    const busAddress = await until(() => /^(\S+)\n/.exec(busOut)?.[1], {
      timeout: 15_000,
      message: () => `the D-Bus session bus to start; output:\n${bus.output()}`,
    });

    return { display, busAddress, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

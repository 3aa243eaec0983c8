// A throw-away user: its own HOME with the XDG folders inside, so every test starts clean
// and nothing touches the real user's files.
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const PROGRAM = path.join(REPO, 'build', 'korvan-learn');
export const IDENTIFIER = 'app.korvan.dedod';

/**
 * @typedef {object} AppEnv
 * @property {string} home
 * @property {string} configHome
 * @property {string} dataHome
 * @property {string} cacheHome
 * @property {string} runtimeDir
 * @property {NodeJS.ProcessEnv} env   environment for the driver and for direct starts
 * @property {() => Promise<void>} cleanup
 */

/**
 * @param {{display: string, busAddress: string}} display
 * @returns {Promise<AppEnv>}
 */
export async function createAppEnv(display) {
  const home = await mkdtemp(path.join(tmpdir(), 'korvan-e2e-'));
  const configHome = path.join(home, '.config');
  const dataHome = path.join(home, '.local', 'share');
  const cacheHome = path.join(home, '.cache');
  const runtimeDir = path.join(home, 'runtime');
  await Promise.all([
    mkdir(configHome, { recursive: true }),
    mkdir(dataHome, { recursive: true }),
    mkdir(cacheHome, { recursive: true }),
    mkdir(runtimeDir, { mode: 0o700 }),
  ]);
  /** @type {NodeJS.ProcessEnv} */
  const env = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: home,
    XDG_CONFIG_HOME: configHome,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: cacheHome,
    XDG_RUNTIME_DIR: runtimeDir,
    DISPLAY: display.display,
    DBUS_SESSION_BUS_ADDRESS: display.busAddress,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    KORVAN_DEDOD_AUTOMATION: '1',
  };
  return {
    home,
    configHome,
    dataHome,
    cacheHome,
    runtimeDir,
    env,
    cleanup: () => rm(home, { recursive: true, force: true, maxRetries: 3 }),
  };
}

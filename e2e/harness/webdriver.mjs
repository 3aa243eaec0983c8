// WebKitWebDriver and the few W3C WebDriver commands the tests use.
import net from 'node:net';
import { readdir, readFile, readlink } from 'node:fs/promises';
import { spawnGroup, until } from './process.mjs';
import { PROGRAM } from './app-env.mjs';

/** No WebDriver command of these tests takes longer; the page's own timeouts are 15 s. */
const COMMAND_DEADLINE_MS = 60_000;

/** @returns {Promise<number>} */
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {net.AddressInfo} */ (server.address());
      server.close(() => resolve(port));
    });
  });
}

export class WebDriverError extends Error {}

/**
 * A running WebKitWebDriver. The program it launches inherits the driver's environment and
 * process group, so `stop` takes the program down too.
 */
export class Driver {
  /** @param {ReturnType<typeof spawnGroup>} child @param {string} base */
  constructor(child, base) {
    this.child = child;
    this.base = base;
    /** @type {string | null} */
    this.sessionId = null;
  }

  /**
   * @param {NodeJS.ProcessEnv} env
   * @returns {Promise<Driver>}
   */
  static async start(env) {
    // Another process can take the port between the probe and the bind; try again then.
    for (let attempt = 0; ; attempt++) {
      const port = await freePort();
      const child = spawnGroup('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env });
      const driver = new Driver(child, `http://127.0.0.1:${port}`);
      try {
        await until(
          async () => {
            const state = await Promise.race([
              child.exited.then(() => 'exited'),
              fetch(`${driver.base}/status`).then((r) => r.json()),
            ]);
            if (state === 'exited') throw new Error('WebKitWebDriver exited');
            return state.value?.ready;
          },
          {
            timeout: 10_000,
            message: () => `WebKitWebDriver to listen on ${port}; output:\n${child.output()}`,
          },
        );
        return driver;
      } catch (error) {
        await child.kill();
        if (attempt >= 2) throw error;
      }
    }
  }

  /** Driver and program output, for failure messages. */
  output() {
    return this.child.output();
  }

  /**
   * @param {'GET' | 'POST' | 'DELETE'} method
   * @param {string} path
   * @param {unknown} [body]
   */
  async command(method, path, body) {
    const response = await fetch(this.base + path, {
      // A program that crashed at start never answers the new session: fail instead of hanging.
      signal: AbortSignal.timeout(COMMAND_DEADLINE_MS),
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    let payload;
    try {
      payload = JSON.parse(text);
    } catch {
      throw new WebDriverError(
        `${method} ${path}: HTTP ${response.status}, not JSON: ${text.slice(0, 500)}`,
      );
    }
    if (!response.ok || payload?.value?.error) {
      const { error, message } = payload?.value ?? {};
      throw new WebDriverError(
        `${method} ${path}: ${error ?? response.status}: ${message ?? text.slice(0, 500)}`,
      );
    }
    return payload.value;
  }

  /** @param {string} path */
  sessionPath(path) {
    if (!this.sessionId) throw new WebDriverError('no session');
    return `/session/${this.sessionId}${path}`;
  }

  /**
   * Launches the program (with `--automation`) and attaches to its web view.
   * @param {{args?: string[]}} [options]
   */
  async newSession({ args = [] } = {}) {
    let value;
    try {
      value = await this.command('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            browserName: 'korvan-learn',
            'webkitgtk:browserOptions': { binary: PROGRAM, args },
            // Far below the 300 s defaults, so a hang fails the test instead of stalling it.
            timeouts: { pageLoad: 15_000, script: 15_000 },
          },
        },
      });
    } catch (error) {
      throw new WebDriverError(`${error.message}\ndriver and program output:\n${this.output()}`);
    }
    this.sessionId = value.sessionId;
    return value;
  }

  /**
   * Runs `script` as a function body in the page; `arguments` holds `args`.
   * @param {string} script
   * @param {unknown[]} [args]
   */
  execute(script, args = []) {
    return this.command('POST', this.sessionPath('/execute/sync'), { script, args });
  }

  /**
   * Like `execute`, but the script reports its result through the last argument.
   * @param {string} script
   * @param {unknown[]} [args]
   */
  executeAsync(script, args = []) {
    return this.command('POST', this.sessionPath('/execute/async'), { script, args });
  }

  /**
   * Polls a JavaScript expression in the page until it is truthy; resolves with its value.
   * @param {string} expression
   * @param {{timeout?: number, interval?: number, message?: string}} [options]
   */
  waitFor(expression, { timeout = 10_000, interval = 50, message } = {}) {
    return until(() => this.execute(`return (${expression});`), {
      timeout,
      interval,
      message: message ?? `page expression \`${expression}\` to be truthy`,
    });
  }

  /**
   * The first element matching a CSS selector; its reference for the element commands.
   * @param {string} selector
   * @returns {Promise<Record<string, string>>}
   */
  findElement(selector) {
    return this.command('POST', this.sessionPath('/element'), {
      using: 'css selector',
      value: selector,
    });
  }

  /**
   * Types `text` into an element; for an <input type=file> the text is a file path to choose.
   * @param {Record<string, string>} element
   * @param {string} text
   */
  sendKeys(element, text) {
    const id = Object.values(element)[0];
    return this.command('POST', this.sessionPath(`/element/${id}/value`), { text });
  }

  /**
   * W3C input actions: each source is a pointer or key device with its ticks of actions. An
   * element reference as a pointer move's origin makes x and y relative to its centre.
   * @param {object[]} actions
   */
  async performActions(actions) {
    await this.command('POST', this.sessionPath('/actions'), { actions });
    // Nothing stays pressed for the next command.
    await this.command('DELETE', this.sessionPath('/actions'));
  }

  /** @param {string} url */
  navigate(url) {
    return this.command('POST', this.sessionPath('/url'), { url });
  }

  /** @param {{pageLoad?: number, script?: number}} timeouts */
  setTimeouts(timeouts) {
    return this.command('POST', this.sessionPath('/timeouts'), timeouts);
  }

  /** @returns {Promise<string[]>} */
  windowHandles() {
    return this.command('GET', this.sessionPath('/window/handles'));
  }

  currentUrl() {
    return this.command('GET', this.sessionPath('/url'));
  }

  title() {
    return this.command('GET', this.sessionPath('/title'));
  }

  /** @returns {Promise<{x: number, y: number, width: number, height: number}>} */
  getWindowRect() {
    return this.command('GET', this.sessionPath('/window/rect'));
  }

  /**
   * Ends the session, which closes the window; waits until the program has exited, so its
   * data is on disk when this resolves.
   */
  async deleteSession({ timeout = 15_000 } = {}) {
    if (!this.sessionId) return;
    const programs = await this.programPids();
    await this.command('DELETE', this.sessionPath(''));
    this.sessionId = null;
    await until(
      async () => {
        const alive = await this.programPids();
        return programs.every((pid) => !alive.includes(pid));
      },
      {
        timeout,
        message: () => `the program to exit after the session ended; output:\n${this.output()}`,
      },
    );
  }

  /** Processes of the program the driver launched (it stays in the driver's process group). */
  async programPids() {
    const pgid = this.child.proc.pid;
    const pids = [];
    for (const entry of await readdir('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
        // Fields after the parenthesised name: state ppid pgrp ...
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        if (Number(fields[2]) !== pgid || fields[0] === 'Z') continue;
        if ((await readlink(`/proc/${entry}/exe`)) === PROGRAM) pids.push(Number(entry));
      } catch {
        // The process ended while we looked.
      }
    }
    return pids;
  }

  /** Ends the session if one is open, then the driver and everything it started. */
  async stop() {
    if (this.sessionId) {
      await this.command('DELETE', this.sessionPath('')).catch(() => {});
      this.sessionId = null;
    }
    await this.child.kill();
  }
}

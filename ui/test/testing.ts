// For tests only (Node): `window.korvanShell` backed by the test host (build/korvan-test-host,
// the application core with its real plugins and no window). Each test file gets its own host,
// started by its first call, with a fresh temporary HOME; vitest.setup.ts installs it and ends
// it after the file. Tests find the folders the host uses through testFolders().
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import type { Readable } from 'node:stream';
import { StringDecoder } from 'node:string_decoder';
import { fileURLToPath } from 'node:url';
import type { EventHandler, KorvanShell } from '@/platform/core';

/** Names the application's folders; kIdentifier in src/context/application_context.h. */
const IDENTIFIER = 'app.korvan.dedod';

// (A string, not a URL: under jsdom, URL is the page's class, which Node does not take.)
const uiDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** KORVAN_TEST_HOST (relative to ui/) or the one the default build makes. */
export const testHostPath = resolve(
  uiDir,
  process.env.KORVAN_TEST_HOST ?? '../build/korvan-test-host',
);

/** Where the test host of the current test file keeps things. */
export interface TestFolders {
  home: string;
  config: string;
  data: string;
  localData: string;
  cache: string;
  log: string;
}

interface TestHome {
  folders: TestFolders;
  env: Record<string, string>;
}

function makeTestHome(): TestHome {
  const home = mkdtempSync(join(tmpdir(), 'korvan-ui-test-'));
  const env = {
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_RUNTIME_DIR: join(home, 'run'),
  };
  for (const folder of [env.XDG_CONFIG_HOME, env.XDG_DATA_HOME, env.XDG_CACHE_HOME]) {
    mkdirSync(folder, { recursive: true });
  }
  mkdirSync(env.XDG_RUNTIME_DIR);
  chmodSync(env.XDG_RUNTIME_DIR, 0o700);
  const data = join(env.XDG_DATA_HOME, IDENTIFIER);
  const folders = {
    home,
    config: join(env.XDG_CONFIG_HOME, IDENTIFIER),
    data,
    localData: data,
    cache: join(env.XDG_CACHE_HOME, IDENTIFIER),
    log: join(data, 'logs'),
  };
  return { folders, env };
}

type HostLine =
  | { id: number | null; ok: true; value: unknown }
  | { id: number | null; ok: false; error: string }
  | { event: string; payload: unknown };

interface Waiting {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

interface Exit {
  code: number | null;
  signal: NodeJS.Signals | null;
}

const SHUTDOWN_LIMIT_MS = 15_000;

/**
 * Hands over each line of the stream once it is complete. An answer can be a line of many
 * megabytes: its pieces are decoded as they come and joined once, where a line reader would
 * search all of it again for line ends.
 */
function onLines(input: Readable, handle: (line: string) => void): void {
  const decoder = new StringDecoder('utf8');
  let parts: string[] = [];
  const take = (text: string) => {
    let start = 0;
    for (let end = text.indexOf('\n'); end !== -1; end = text.indexOf('\n', start)) {
      parts.push(text.slice(start, end));
      const line = parts.join('');
      parts = [];
      start = end + 1;
      handle(line);
    }
    if (start < text.length) parts.push(text.slice(start));
  };
  input.on('data', (chunk: Buffer) => take(decoder.write(chunk)));
  input.on('end', () => {
    take(decoder.end());
    if (parts.length > 0) handle(parts.join(''));
  });
}

/** One host process, speaking its line protocol (see tests/host/korvan_test_host.cpp). */
export class TestHost {
  private home?: TestHome;
  private child?: ChildProcessWithoutNullStreams;
  private exited?: Promise<Exit>;
  private gone?: Error;
  private nextId = 1;
  private readonly waiting = new Map<number, Waiting>();
  private readonly unexpected: string[] = [];
  private stderr = '';
  private readonly onEvent: (event: string, payload: unknown) => void;

  constructor(onEvent: (event: string, payload: unknown) => void) {
    this.onEvent = onEvent;
  }

  folders(): TestFolders {
    return this.testHome().folders;
  }

  /** Resolves with the value; rejects with the error text as a plain string, as in the window. */
  async request(cmd: string, args: Record<string, unknown>): Promise<unknown> {
    const child = this.start();
    if (this.gone) throw this.gone;
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      child.stdin.write(`${JSON.stringify({ id, cmd, args })}\n`);
    });
  }

  /** Ends the host (it answers what is running first) and removes the temporary HOME. */
  async close(): Promise<void> {
    const problems = [...this.unexpected];
    if (this.child && this.exited) {
      this.child.stdin.end();
      let timer: NodeJS.Timeout | undefined;
      const exit = await Promise.race([
        this.exited,
        new Promise<null>((done) => {
          timer = setTimeout(() => done(null), SHUTDOWN_LIMIT_MS);
        }),
      ]);
      clearTimeout(timer);
      if (!exit) {
        this.child.kill('SIGKILL');
        await this.exited;
        problems.push(`it did not end within ${SHUTDOWN_LIMIT_MS} ms of its input closing`);
      } else if (exit.code !== 0) {
        problems.push(`it ended with ${exit.signal ?? `status ${exit.code}`}`);
      }
    }
    if (this.home) rmSync(this.home.folders.home, { recursive: true, force: true });
    if (problems.length > 0) {
      throw new Error(`test host ${testHostPath}: ${problems.join('; ')}\n${this.stderr}`);
    }
  }

  private testHome(): TestHome {
    this.home ??= makeTestHome();
    return this.home;
  }

  private start(): ChildProcessWithoutNullStreams {
    if (this.child) return this.child;
    if (!existsSync(testHostPath)) {
      throw new Error(
        `the test host ${testHostPath} does not exist: build it with \`make build\` ` +
          '(or point KORVAN_TEST_HOST at one)',
      );
    }
    const child = spawn(testHostPath, [], {
      env: { ...process.env, ...this.testHome().env },
      stdio: 'pipe',
    });
    this.child = child;
    child.stdin.on('error', () => undefined); // a host that died shows through 'close'
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text: string) => {
      this.stderr = (this.stderr + text).slice(-8000);
    });
    onLines(child.stdout, (line) => this.receive(line));
    this.exited = new Promise((done) => {
      child.on('error', (error) => {
        this.fail(new Error(`the test host ${testHostPath} did not start: ${error.message}`));
        done({ code: null, signal: null });
      });
      child.on('close', (code, signal) => {
        this.fail(
          new Error(
            `the test host ended (${signal ?? `status ${code}`}) before answering\n${this.stderr}`,
          ),
        );
        done({ code, signal });
      });
    });
    return child;
  }

  private receive(text: string): void {
    let line: HostLine;
    try {
      line = JSON.parse(text) as HostLine;
    } catch {
      // Whose answer it was cannot be known; the page would fail on it too.
      const problem = `it wrote a line that is not JSON: ${text.slice(0, 200)}`;
      this.unexpected.push(problem);
      this.fail(new Error(`test host: ${problem}`));
      return;
    }
    if ('event' in line) {
      this.onEvent(line.event, line.payload);
      return;
    }
    const waiting = line.id === null ? undefined : this.waiting.get(line.id);
    if (!waiting || line.id === null) {
      this.unexpected.push(`an answer nobody asked for: ${text.slice(0, 200)}`);
      return;
    }
    this.waiting.delete(line.id);
    if (line.ok) {
      waiting.resolve(line.value);
    } else {
      waiting.reject(line.error);
    }
  }

  // The host is gone: every call still waiting, and every later one, fails with `error`.
  private fail(error: Error): void {
    this.gone ??= error;
    for (const waiting of this.waiting.values()) waiting.reject(this.gone);
    this.waiting.clear();
  }
}

const HOST_KEY = Symbol.for('korvan.testHost');

type WithHost = typeof globalThis & { [HOST_KEY]?: TestHost };

/**
 * Puts the window's bridge on `window.korvanShell`, backed by a new test host; the same
 * listener bookkeeping as the shell's page script (shell/gtk/shim.js).
 */
export function installTestShell(): TestHost {
  const listeners = new Map<number, { event: string; handler: EventHandler<unknown> }>();
  let nextListenerId = 1;

  const dispatch = (event: string, payload: unknown): void => {
    for (const [id, listener] of listeners) {
      if (listener.event === event) listener.handler({ event, id, payload });
    }
  };
  const host = new TestHost(dispatch);

  const invoke = (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> =>
    host.request(cmd, args);
  const unlisten = async (event: string, eventId: number): Promise<void> => {
    listeners.delete(eventId);
    await invoke('plugin:event|unlisten', { event, eventId });
  };
  const listen = async (
    event: string,
    handler: EventHandler<unknown>,
  ): Promise<() => Promise<void>> => {
    const id = nextListenerId++;
    listeners.set(id, { event, handler });
    await invoke('plugin:event|listen', { event, handler: id });
    return () => unlisten(event, id);
  };

  const shell: KorvanShell = Object.freeze({ invoke, listen, unlisten, dispatch });
  // Configurable, unlike in the window, so a test can take the bridge away.
  Object.defineProperty(window, 'korvanShell', { value: shell, configurable: true });
  (globalThis as WithHost)[HOST_KEY] = host;
  return host;
}

/** The folders of the current test file's host (created on first use). */
export function testFolders(): TestFolders {
  const host = (globalThis as WithHost)[HOST_KEY];
  if (!host) throw new Error('no test shell installed (vitest.setup.ts installs it)');
  return host.folders();
}

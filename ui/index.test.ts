import { JSDOM, VirtualConsole } from 'jsdom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import startPageSource from './index.html?raw';

const LAUNCHED_KEY = 'korvan-learn:has-launched';

// Only the inline start-up scripts are under test; the bundle is not loaded.
const startPage = startPageSource.replace(/<script type="module"[^>]*><\/script>/, '');

type Storage = { stored?: string; broken?: boolean };

const opened: JSDOM[] = [];

function openStartPage({ stored, broken }: Storage = {}) {
  const errors: unknown[] = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on('jsdomError', (error) => errors.push(error));
  const dom = new JSDOM(startPage, {
    url: 'http://localhost/',
    runScripts: 'dangerously',
    pretendToBeVisual: true,
    virtualConsole,
    beforeParse(window) {
      if (stored !== undefined) window.localStorage.setItem(LAUNCHED_KEY, stored);
      if (broken) {
        const fail = () => {
          throw new window.DOMException('denied', 'SecurityError');
        };
        window.Storage.prototype.getItem = fail;
        window.Storage.prototype.setItem = fail;
      }
    },
  });
  opened.push(dom);
  const { document } = dom.window;
  return {
    dom,
    errors,
    returning: () => document.documentElement.getAttribute('data-korvan-returning'),
    splash: () => document.getElementById('korvan-startup'),
    launched: () => dom.window.localStorage.getItem(LAUNCHED_KEY),
    /** What React's first commit does to #root. */
    mountApp: async () => {
      document.getElementById('root')?.append(document.createElement('main'));
      await Promise.resolve(); // MutationObserver callbacks run as a microtask.
    },
  };
}

afterEach(() => {
  opened.splice(0).forEach((dom) => dom.window.close());
});

describe('start page scripts', () => {
  it.each([
    { stored: undefined, returning: null },
    { stored: '1', returning: 'true' },
    // Only the exact marker counts; anything else is a first start.
    { stored: 'true', returning: null },
  ])(
    'stored $stored → data-korvan-returning $returning, "1" once mounted',
    async ({ stored, returning }) => {
      const page = openStartPage({ stored });
      expect(page.returning()).toBe(returning);
      expect(page.launched()).toBe(stored ?? null);

      await page.mountApp();
      expect(page.launched()).toBe('1');
    },
  );

  it('keeps the splash until the app renders, then fades and removes it', async () => {
    const page = openStartPage();
    const splash = page.splash();
    expect(splash).not.toBeNull();

    // Text alone is not a rendered app.
    page.dom.window.document.getElementById('root')?.append('loading');
    await new Promise((resolve) => setTimeout(resolve, 60));
    expect(splash?.classList.contains('korvan-startup-ready')).toBe(false);
    expect(page.launched()).toBeNull();

    await page.mountApp();
    await vi.waitFor(() => expect(splash?.classList.contains('korvan-startup-ready')).toBe(true), {
      interval: 5,
    });
    // Still there while the fade runs.
    expect(splash?.isConnected).toBe(true);
    await vi.waitFor(() => expect(page.splash()).toBeNull(), { timeout: 30_000 });
    expect(page.errors).toEqual([]);
  });

  it('survives storage that throws: no marker, splash still cleared', async () => {
    const page = openStartPage({ broken: true });
    expect(page.returning()).toBeNull();

    await page.mountApp();
    await vi.waitFor(() => expect(page.splash()).toBeNull(), { timeout: 30_000 });
    expect(page.errors).toEqual([]);
  });
});

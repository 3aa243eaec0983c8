// For tests only (Node): `Worker` for jsdom, which has none, running the bundles of
// test/workerBundles.ts on Node worker threads. It has what the page uses: `postMessage`,
// `onmessage`, `onerror` and `terminate`.
import { Worker as Thread } from 'node:worker_threads';

export function installThreadWorker(bundles: Record<string, string>): void {
  class ThreadWorker {
    onmessage: ((event: MessageEvent) => void) | null = null;
    onerror: ((event: Event) => void) | null = null;
    private readonly thread: Thread;

    constructor(url: string | URL) {
      const name = String(url).split(/[/\\]/).pop()?.split('?')[0] ?? '';
      const bundle = bundles[name];
      if (!bundle) throw new Error(`No test bundle for the worker ${name}`);
      this.thread = new Thread(bundle);
      // A worker left running does not keep the test run alive.
      this.thread.unref();
      this.thread.on('message', (data: unknown) =>
        this.onmessage?.(new MessageEvent('message', { data })),
      );
      this.thread.on('error', (error: Error) =>
        this.onerror?.(new ErrorEvent('error', { message: error.message })),
      );
    }

    postMessage(message: unknown): void {
      this.thread.postMessage(message);
    }

    terminate(): void {
      void this.thread.terminate();
    }
  }
  // The page's calls use only the members above.
  globalThis.Worker = ThreadWorker as unknown as typeof Worker;
}

// For tests only (Node): the page's web workers, bundled once per run so that Node worker threads
// can run them (test/threadWorker.ts). A worker under test runs in a thread of its own, as in
// the window, so a test can see it ended when it takes too long.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'rolldown';
import type { TestProject } from 'vitest/node';

const uiDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** The page's workers, by file name. */
const WORKERS = ['cards/markdown/markdown.worker.ts'];

// What the page's worker scope gives a module, on a worker thread: `self`, `postMessage` and
// the `onmessage` handler.
const THREAD_SCOPE = `import { parentPort } from 'node:worker_threads';
globalThis.self = globalThis;
globalThis.postMessage = (message) => parentPort.postMessage(message);
parentPort.on('message', (data) => globalThis.onmessage?.({ data }));
`;

declare module 'vitest' {
  export interface ProvidedContext {
    /** The bundle of each worker, by the file name its page code asks for. */
    workerBundles: Record<string, string>;
  }
}

export default async function bundleWorkers(project: TestProject) {
  const folder = mkdtempSync(join(tmpdir(), 'korvan-workers-'));
  const bundles: Record<string, string> = {};
  for (const worker of WORKERS) {
    const output = await build({
      input: resolve(uiDir, worker),
      platform: 'node',
      write: false,
      output: { format: 'esm', banner: THREAD_SCOPE },
    });
    const file = join(folder, `${basename(worker, '.ts')}.mjs`);
    writeFileSync(file, output.output[0].code);
    bundles[basename(worker)] = file;
  }
  project.provide('workerBundles', bundles);
  return () => rmSync(folder, { recursive: true, force: true });
}

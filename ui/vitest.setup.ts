import { cleanup, configure } from '@testing-library/react';
import { afterAll, afterEach, inject } from 'vitest';
import { installThreadWorker } from './test/threadWorker';
import { installTestShell } from './test/testing';

// Vitest globals are off, so Testing Library cannot register its own cleanup.
afterEach(cleanup);

// A wait ends as soon as its condition holds; the limit only says when to give up. On a machine
// busy with other builds a screen's first render alone can take seconds, so give up late.
configure({ asyncUtilTimeout: 30_000 });

// The native bridge, backed by a test host that the file's first call starts (see
// test/testing.ts); it ends after the file, and its temporary HOME goes with it.
if (typeof window !== 'undefined') {
  const host = installTestShell();
  afterAll(() => host.close(), 30_000);
}

// The page's workers on Node threads (jsdom has no Worker).
if (typeof window !== 'undefined' && typeof Worker === 'undefined') {
  installThreadWorker(inject('workerBundles'));
}

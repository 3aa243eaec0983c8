import { cleanup } from '@testing-library/react';
import { afterAll, afterEach } from 'vitest';
import { installTestShell } from './test/testing';

// Vitest globals are off, so Testing Library cannot register its own cleanup.
afterEach(cleanup);

// The native bridge, backed by a test host that the file's first call starts (see
// test/testing.ts); it ends after the file, and its temporary HOME goes with it.
if (typeof window !== 'undefined') {
  const host = installTestShell();
  afterAll(() => host.close(), 30_000);
}

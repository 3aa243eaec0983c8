// The storage bootstrap through the real test host: a data root the page (or anything else)
// wrote into the bootstrap file is taken at start only when it holds the storage layout.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, it, vi } from 'vitest';
import { exists, readTextFile } from '@/platform/fs';
import { Database } from '@/platform/sql';
import { testFolders } from '@/test/testing';
import { resolveStorageLayout } from './storageLayout';

// Guards: `store.set('dataRoot', '/')` and a save putting "/" into the file scope, recursively,
// at the next start, and the backend taking "/" as the storage location.
it('falls back to the default layout for a stored root of "/", and the scope stays as it was', async () => {
  // Written before the host starts, as a previous run would have left it.
  const folders = testFolders();
  mkdirSync(folders.data, { recursive: true });
  writeFileSync(join(folders.data, 'storage-bootstrap.json'), JSON.stringify({ dataRoot: '/' }));
  writeFileSync(join(folders.home, 'private.txt'), 'not the program’s');
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);

  const layout = await resolveStorageLayout();
  expect(layout).toMatchObject({ mode: 'default', rootPath: null });
  expect(layout.databasePath).toBe(join(folders.config, 'korvan-learn.db'));
  warn.mockRestore();

  for (const outside of ['/etc/hostname', join(folders.home, 'private.txt')]) {
    await expect(exists(outside)).rejects.toContain('forbidden path');
    await expect(readTextFile(outside)).rejects.toContain('forbidden path');
  }
  await expect(Database.load('sqlite:/korvan-learn.db')).rejects.toContain('forbidden path');
});

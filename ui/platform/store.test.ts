import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { getStore, load } from './store';
import { testFolders } from '@/test/testing';

describe('Store through the store plugin', () => {
  it('saves to a JSON file in the data folder, and reads changes on disk back', async () => {
    const file = join(testFolders().data, 'settings.json');
    const store = await load('settings.json');
    await store.set('theme', 'dark');
    await store.set('limits', { daily: 20, order: ['new', 'due'] });
    await store.set('nothing', null);

    // Guards: a stored null confused with a missing key.
    expect(await store.get('nothing')).toBeNull();
    expect(await store.get('missing')).toBeUndefined();
    expect(await store.has('nothing')).toBe(true);

    await store.save();
    // Guards: a save that writes elsewhere, or something other than the plain values.
    expect(JSON.parse(readFileSync(file, 'utf8'))).toEqual({
      theme: 'dark',
      limits: { daily: 20, order: ['new', 'due'] },
      nothing: null,
    });

    // Guards: a reload that keeps the memory copy instead of reading the file.
    writeFileSync(file, JSON.stringify({ theme: 'light', streak: 3 }));
    await store.reload();
    expect(await store.entries()).toEqual([
      ['streak', 3],
      ['theme', 'light'],
    ]);

    // Loading the same file again is the same store, with what was read.
    const again = await load('settings.json');
    expect(again.rid).toBe(store.rid);
    expect(await again.get('theme')).toBe('light');

    // Guards: a closed store still held, or its unsaved changes written on close.
    await again.set('theme', 'unsaved');
    await again.close();
    expect(await getStore('settings.json')).toBeUndefined();
    expect(JSON.parse(readFileSync(file, 'utf8')).theme).toBe('light');
  });

  it('keeps changes in memory until save: a reload drops them', async () => {
    const file = join(testFolders().data, 'session.json');
    const store = await load('session.json', { defaults: { cards: 0 } });
    // Guards: defaults ignored for a store that has no file yet.
    expect(await store.get('cards')).toBe(0);

    await store.set('cards', 5);
    await store.save();
    await store.set('cards', 6);
    expect(await store.delete('cards')).toBe(true);
    expect(await store.delete('cards')).toBe(false);
    expect(await store.length()).toBe(0);

    // Guards: set or delete writing through to the file before save.
    expect(JSON.parse(readFileSync(file, 'utf8'))).toEqual({ cards: 5 });
    await store.reload();
    expect(await store.keys()).toEqual(['cards']);
    expect(await store.values()).toEqual([5]);
  });
});

import { describe, expect, it } from 'vitest';
import {
  isCollectionBusy,
  runningOperation,
  subscribeCollectionBusy,
  whileCollectionBusy,
} from './collectionBusy';

describe('collection busy flag', () => {
  it('holds while any of several overlapping works runs and clears after a failure', async () => {
    const seen: boolean[] = [];
    const stop = subscribeCollectionBusy(() => seen.push(isCollectionBusy()));
    let finishFirst!: () => void;
    const first = whileCollectionBusy(
      'move',
      () => new Promise<void>((done) => (finishFirst = done)),
    );
    const second = whileCollectionBusy('restore', async () => {
      throw new Error('copy failed');
    });
    await expect(second).rejects.toThrow('copy failed');
    expect(isCollectionBusy()).toBe(true); // the first is still running
    expect(runningOperation()).toBe('move');
    finishFirst();
    await first;
    expect(isCollectionBusy()).toBe(false);
    expect(runningOperation()).toBeNull();
    stop();
    expect(seen).toEqual([true, true, true, false]);
  });
});

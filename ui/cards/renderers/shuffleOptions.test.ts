import { describe, expect, it } from 'vitest';
import { sameOrder, shuffleOptions } from './shuffleOptions';

const options = (...ids: string[]) => ids.map((id) => ({ id, text: id.toUpperCase() }));
const ids = (list: readonly { id: string }[]) => list.map((option) => option.id).join('');

/** A random source that answers the given numbers in turn. */
const sequence = (...values: number[]) => {
  let index = 0;
  return () => values[index++ % values.length];
};

describe('shuffleOptions', () => {
  // Guards: the stored order (which often puts the answer first) showing unchanged.
  it.each([
    { name: 'two options, random keeps them', list: 'ab', random: [0.99], want: 'ba' },
    { name: 'two options, random swaps them', list: 'ab', random: [0], want: 'ba' },
    { name: 'four options, Fisher–Yates', list: 'abcd', random: [0, 0, 0], want: 'bcda' },
    { name: 'four options, identity result swapped', list: 'abcd', random: [0.99], want: 'bacd' },
    { name: 'one option', list: 'a', random: [0.5], want: 'a' },
    { name: 'none', list: '', random: [0.5], want: '' },
  ])('$name → $want', ({ list, random, want }) => {
    expect(ids(shuffleOptions(options(...list), sequence(...random)))).toBe(want);
  });

  it('never shows two or more options in their stored order, and loses none', () => {
    for (let count = 2; count <= 8; count += 1) {
      const stored = options(...'abcdefgh'.slice(0, count));
      for (let run = 0; run < 200; run += 1) {
        const shown = shuffleOptions(stored);
        expect(sameOrder(shown, stored)).toBe(false);
        expect([...shown].sort((a, b) => a.id.localeCompare(b.id))).toEqual(stored);
      }
    }
  });

  it('leaves the input list as it was', () => {
    const stored = options('a', 'b', 'c');
    shuffleOptions(stored, sequence(0));
    expect(ids(stored)).toBe('abc');
  });
});

describe('sameOrder', () => {
  it.each([
    ['ab', 'ab', true],
    ['ab', 'ba', false],
    ['ab', 'abc', false],
    ['', '', true],
  ])('%j and %j → %s', (a, b, want) => {
    expect(sameOrder(options(...a), options(...b))).toBe(want);
  });
});

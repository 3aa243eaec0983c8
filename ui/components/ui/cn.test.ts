import { describe, expect, it } from 'vitest';
import { cn } from './cn';

describe('cn', () => {
  it.each([
    { inputs: ['h-8 px-3', 'h-12'], expected: 'px-3 h-12' },
    { inputs: ['px-3', false, '', null, undefined, 'py-1'], expected: 'px-3 py-1' },
    {
      inputs: [{ 'bg-muted': true, 'bg-primary': false }, ['text-sm']],
      expected: 'bg-muted text-sm',
    },
  ])('$inputs → "$expected"', ({ inputs, expected }) => {
    expect(cn(...inputs)).toBe(expected);
  });
});

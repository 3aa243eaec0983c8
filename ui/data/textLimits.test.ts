// The bounds on outside text, counted in UTF-8 bytes as the backend counts them.
import { describe, expect, it } from 'vitest';
import { fitsCardSide, fitsUtf8, MAX_CARD_SIDE_BYTES, MAX_IMPORT_FILE_BYTES } from './textLimits';

describe('fitsUtf8', () => {
  it.each([
    { text: 'abc', limit: 3, fits: true, case: 'ASCII at the bound' },
    { text: 'abcd', limit: 3, fits: false, case: 'ASCII one above' },
    { text: 'ää', limit: 4, fits: true, case: 'two-byte letters at the bound' },
    { text: 'ää', limit: 3, fits: false, case: 'two-byte letters one above' },
    { text: '€', limit: 3, fits: true, case: 'a three-byte sign' },
    { text: '🍎', limit: 4, fits: true, case: 'a surrogate pair takes four bytes' },
    { text: '🍎', limit: 3, fits: false, case: 'a surrogate pair one above' },
    { text: '\ud800', limit: 3, fits: true, case: 'a lone surrogate as U+FFFD' },
  ])('$case', ({ text, limit, fits }) => {
    expect(fitsUtf8(text, limit)).toBe(fits);
  });

  it('holds the card side and the import file at their bounds', () => {
    expect(fitsCardSide('ä'.repeat(MAX_CARD_SIDE_BYTES / 2))).toBe(true);
    expect(fitsCardSide(`${'ä'.repeat(MAX_CARD_SIDE_BYTES / 2)}x`)).toBe(false);
    const file = 'x'.repeat(MAX_IMPORT_FILE_BYTES - 1);
    expect(fitsUtf8(`${file}x`, MAX_IMPORT_FILE_BYTES)).toBe(true);
    expect(fitsUtf8(`${file}ä`, MAX_IMPORT_FILE_BYTES)).toBe(false);
  });
});

import { describe, expect, it } from 'vitest';
import { detectDelimiter, parseDelimitedText } from './delimitedText';
import { ImportExportError } from './errors';

describe('detectDelimiter', () => {
  it.each([
    { text: 'deck\tfront\tback\nA\tB\tC', expected: '\t', case: 'tabs' },
    { text: 'deck;front;back', expected: ';', case: 'semicolons' },
    { text: 'deck,front,back\r\nA,B,C', expected: ',', case: 'commas' },
    { text: 'a;b;c,d,e', expected: ';', case: 'two of each: ";" comes first' },
    { text: 'deck front back', expected: '\t', case: 'none of them: TAB' },
    { text: '', expected: '\t', case: 'empty text' },
    { text: '\ndeck;front;back', expected: '\t', case: 'an empty first line' },
    { text: '\uFEFFdeck,front,back', expected: ',', case: 'after a byte order mark' },
    { text: 'deck,front\rx;y;z;w', expected: ';', case: 'a lone CR does not end the line' },
    { text: '"a;b;c",d,e', expected: ',', case: 'delimiters inside a quoted field do not count' },
    {
      text: 'size,5" phone;x;y,a,b',
      expected: ',',
      case: 'a quote in the middle of a field is a character, not an opening quote',
    },
  ])('$case', ({ text, expected }) => {
    expect(detectDelimiter(text)).toBe(expected);
  });
});

describe('parseDelimitedText', () => {
  it.each([
    {
      case: 'LF rows',
      text: 'a;b\nc;d',
      rows: [
        ['a', 'b'],
        ['c', 'd'],
      ],
    },
    {
      case: 'CR LF rows',
      text: 'a;b\r\nc;d\r\n',
      rows: [
        ['a', 'b'],
        ['c', 'd'],
      ],
    },
    {
      case: 'lone CR ends a row',
      text: 'a;b\rc;d',
      rows: [
        ['a', 'b'],
        ['c', 'd'],
      ],
    },
    { case: 'no empty last row after a line end', text: 'a;b\n', rows: [['a', 'b']] },
    {
      case: 'blank rows and rows of blank cells dropped',
      text: 'a;b\n\n ; \n;\r\nc;d',
      rows: [
        ['a', 'b'],
        ['c', 'd'],
      ],
    },
    { case: 'fields are not trimmed', text: ' a ; b ', rows: [[' a ', ' b ']] },
    { case: 'a short row keeps its width', text: 'a;b;c\nd', rows: [['a', 'b', 'c'], ['d']] },
    { case: 'an empty last field', text: 'a;', rows: [['a', '']] },
    {
      case: 'quoted delimiter, doubled quote and line break',
      text: '"x;y ""q""\r\nz"tail;b',
      rows: [['x;y "q"\r\nztail', 'b']],
    },
    { case: 'an empty quoted field', text: '"";b', rows: [['', 'b']] },
    { case: 'a byte order mark dropped', text: '\uFEFFdeck;front', rows: [['deck', 'front']] },
    {
      case: 'quotes in the middle of unquoted fields are characters (rows are not swallowed)',
      text: 'deck;front;back\nTech;5" phone;a\nTech;2+2;4\nTech;55" TV;b',
      rows: [
        ['deck', 'front', 'back'],
        ['Tech', '5" phone', 'a'],
        ['Tech', '2+2', '4'],
        ['Tech', '55" TV', 'b'],
      ],
    },
    {
      case: 'after a closing quote a quote is a character',
      text: '"a"b"c;d',
      rows: [['ab"c', 'd']],
    },
    { case: 'TAB as delimiter keeps ";" and ","', text: 'a;b\tc,d', rows: [['a;b', 'c,d']] },
  ])('$case', ({ text, rows }) => {
    const delimiter = text.includes('\t') ? '\t' : ';';
    expect(parseDelimitedText(text, delimiter)).toEqual(rows);
  });

  it.each([['a;"b\nc;d\ne;f'], ['"abc'], ['a;b\n"c;d""']])(
    'refuses a text that ends inside quotes: %j',
    (text) => {
      expect(() => parseDelimitedText(text, ';')).toThrow(
        expect.objectContaining({ name: 'ImportExportError', code: 'csv-unclosed-quote' }),
      );
      expect(() => parseDelimitedText(text, ';')).toThrow(ImportExportError);
    },
  );
});

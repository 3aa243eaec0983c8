import { describe, expect, it } from 'vitest';
import {
  emptyMarkdownTable,
  htmlTableToMarkdown,
  rowsToMarkdownTable,
  tsvToMarkdown,
} from './markdownTables';

const dims = (table: string) => {
  const lines = table.split('\n');
  return { rows: lines.length - 2, columns: lines[0].split(' | ').length };
};

describe('emptyMarkdownTable', () => {
  it('writes numbered German headers, a separator and empty rows', () => {
    expect(emptyMarkdownTable(3, 3)).toBe(
      [
        '| Spalte 1 | Spalte 2 | Spalte 3 |',
        '| --- | --- | --- |',
        '|  |  |  |',
        '|  |  |  |',
        '|  |  |  |',
      ].join('\n'),
    );
  });

  it.each([
    [0, 1, 1, 2],
    [25, 12, 20, 10],
    [-4, -4, 1, 2],
    [Number.NaN, Number.NaN, 1, 2],
    [2.7, 4.2, 2, 4],
    [20, 10, 20, 10],
  ])('clamps %s × %s to %s × %s', (rows, columns, wantRows, wantColumns) => {
    expect(dims(emptyMarkdownTable(rows, columns))).toEqual({
      rows: wantRows,
      columns: wantColumns,
    });
  });
});

describe('rowsToMarkdownTable', () => {
  it.each([[[]], [[['only']]], [[['one'], ['a', 'b']]]])(
    'refuses %j (no table of two columns)',
    (rows) => {
      expect(rowsToMarkdownTable(rows)).toBeNull();
    },
  );

  it('pads short rows, joins cell lines and escapes pipes', () => {
    expect(
      rowsToMarkdownTable([['a', 'b'], ['x | y', '  two\n lines\t '], ['short'], ['1', '2', '3']]),
    ).toBe(
      [
        '| a | b |  |',
        '| --- | --- | --- |',
        '| x \\| y | two lines |  |',
        '| short |  |  |',
        '| 1 | 2 | 3 |',
      ].join('\n'),
    );
  });
});

describe('htmlTableToMarkdown', () => {
  it('takes the first table, header and data cells alike, and drops empty rows', () => {
    const html = `<meta charset="utf-8"><p>intro</p>
      <table><thead><tr><th>Term</th><th>Meaning</th></tr></thead>
      <tbody><tr></tr><tr><td>ATP</td><td>energy<br>carrier</td></tr></tbody></table>
      <table><tr><td>second</td><td>table</td></tr></table>`;
    expect(htmlTableToMarkdown(html)).toBe(
      '| Term | Meaning |\n| --- | --- |\n| ATP | energycarrier |',
    );
  });

  it.each([
    ['<p>no table</p>'],
    ['<table><tr><td>one column</td></tr><tr><td>only</td></tr></table>'],
    ['<table></table>'],
  ])('gives null for %s', (html) => {
    expect(htmlTableToMarkdown(html)).toBeNull();
  });

  it('reads cell text only, never markup or script', () => {
    const html =
      '<table><tr><td><b>a</b><script>x()</script></td><td><img src=x onerror=alert(1)>b</td></tr></table>';
    expect(htmlTableToMarkdown(html)).toBe('| ax() | b |\n| --- | --- |');
  });
});

describe('tsvToMarkdown', () => {
  it.each([
    ['a\tb\r\nc\td\r\n', '| a | b |\n| --- | --- |\n| c | d |'],
    ['a\tb\n\n   \nc\n', '| a | b |\n| --- | --- |\n| c |  |'],
    ['a\tb', null],
    ['plain\nlines', null],
    ['first\nsecond\tcell', null],
    ['', null],
  ])('%j gives %j', (text, table) => {
    expect(tsvToMarkdown(text)).toBe(table);
  });
});

import { describe, expect, it } from 'vitest';
import { MAX_CARD_SIDE_BYTES } from '@/data/textLimits';
import { countDecks, parseImportText, parseOrder } from './importText';

const csv = (...lines: string[]) => lines.join('\n');

describe('header mapping', () => {
  it('maps every alias, in any case and with spaces, taking the leftmost of two', () => {
    const { records } = parseImportText(
      csv(
        ' Subject ;subject_area;Subject Area Order; DECK ;Deck Description;deck order;TYPE;Front;BACK;Accepted Answers;Case Sensitive;extra',
        'Bio;Other;2;Cells;About cells;3;typed-recall;Q;A;x|y;yes;ignored;beyond',
      ),
    );
    expect(records).toEqual([
      {
        deck: 'Cells',
        deckDescription: 'About cells',
        subjectArea: 'Bio',
        subjectAreaOrder: 2,
        deckOrder: 3,
        type: 'typed-recall',
        front: 'Q',
        back: 'A',
        acceptedAnswers: ['x', 'y'],
        caseSensitive: true,
      },
    ]);
  });

  it('leaves the optional fields absent without their columns', () => {
    const { records } = parseImportText(csv('deck,front,back', 'D, F , B '));
    expect(records).toEqual([
      {
        deck: 'D',
        type: 'basic',
        front: 'F',
        back: 'B',
        acceptedAnswers: [],
        caseSensitive: false,
      },
    ]);
    expect(Object.keys(records[0])).not.toContain('subjectArea');
  });

  it.each([
    { text: 'front;back\nx;y', code: 'missing-columns' },
    { text: 'deck;back\nx;y', code: 'missing-columns' },
    { text: '\ndeck;front;back\nx;y;z', code: 'missing-columns' },
    { text: '\n\n \t \t\n', code: 'empty-file' },
    { text: ';;\n ; ;\n', code: 'empty-file' },
    { text: '', code: 'empty-file' },
    { text: 'deck;front;back\nx;"y;z', code: 'csv-unclosed-quote' },
  ])('raises $code for $text', ({ text, code }) => {
    expect(() => parseImportText(text)).toThrow(expect.objectContaining({ code }));
  });
});

describe('row checks', () => {
  it('records the first failing check of each row with its row number', () => {
    const { records, issues } = parseImportText(
      csv(
        'deck;front;back;type',
        '',
        ';;x;', // row 2: deck and front missing → only the deck
        'D;F;;basic', // row 3
        'D;;B', // row 4
        'D;F;B;Cloze', // row 5
        '"D";"multi', // row 6 spans two lines
        'line";B;',
        'D;F;B;Typed-Recall', // row 7
        'D;F;B', // row 8: short row, type empty → basic
      ),
    );
    expect(issues).toEqual([
      { row: 2, code: 'missing-deck' },
      { row: 3, code: 'missing-back' },
      { row: 4, code: 'missing-front' },
      { row: 5, code: 'unsupported-card-type', value: 'cloze' },
    ]);
    expect(records.map((record) => [record.front, record.type])).toEqual([
      ['multi\nline', 'basic'],
      ['F', 'typed-recall'],
      ['F', 'basic'],
    ]);
  });

  it('refuses a card side above 1 MiB of UTF-8, naming its row, and takes one at the bound', () => {
    const limit = MAX_CARD_SIDE_BYTES;
    // "ä" takes two bytes: the bound is counted in UTF-8, not in characters.
    const umlauts = (bytes: number) => 'ä'.repeat(bytes / 2);
    const { records, issues } = parseImportText(
      csv(
        'deck;front;back',
        `D;${'x'.repeat(limit)};${umlauts(limit)}`, // row 2: both at the bound
        `D;${'x'.repeat(limit + 1)};B`, // row 3
        `D;F;${umlauts(limit)}y`, // row 4
        `D;${'€'.repeat(Math.ceil(limit / 3))};B`, // row 5: three bytes a character
      ),
    );
    expect(issues).toEqual([
      { row: 3, code: 'front-too-long' },
      { row: 4, code: 'back-too-long' },
      { row: 5, code: 'front-too-long' },
    ]);
    expect(records).toHaveLength(1);
    expect(new TextEncoder().encode(records[0].back).length).toBe(limit);
  });

  it('splits accepted answers at "|" and reads the case flag', () => {
    const { records } = parseImportText(
      csv(
        'deck;front;back;accepted_answers;case_sensitive',
        'D;F;B;a| b ||c;Yes',
        'D;F;B;a|a;ja',
        'D;F;B;;1',
        'D;F;B; ;TRUE',
      ),
    );
    expect(records.map((r) => [r.acceptedAnswers, r.caseSensitive])).toEqual([
      [['a', 'b', 'c'], true],
      [['a', 'a'], false],
      [[], true],
      [[], true],
    ]);
  });

  it('reads a blank subject-area cell as no area', () => {
    const { records } = parseImportText(csv('subject_area;deck;front;back', ' ;D;F;B'));
    expect(records[0].subjectArea).toBeNull();
  });

  it('takes one guarding quote off a cell that the export protected from spreadsheets', () => {
    const { records } = parseImportText(csv('deck;front;back', "'=D;'-5 °C;''=x", "D;'x;'''+1"));
    expect(records.map((r) => [r.deck, r.front, r.back])).toEqual([
      ['=D', '-5 °C', "'=x"],
      ['D', "'x", "''+1"],
    ]);
  });
});

describe('orders', () => {
  it.each([
    ['3', 3],
    ['3.0', 3],
    ['1e2', 100],
    [' 7 ', 7],
    ['0', 0],
    ['-0', 0],
    ['9007199254740991', 9007199254740991],
    ['', null],
    ['  ', null],
    ['-1', null],
    ['2.5', null],
    ['x', null],
    ['Infinity', null],
    // Unsafe integers would be stored as reals, and every later backup would refuse them.
    ['1e20', null],
    ['9007199254740992', null],
  ])('%j gives %j', (cell, order) => {
    expect(Object.is(parseOrder(cell), order)).toBe(true);
  });
});

it('counts distinct deck names trimmed and case-folded', () => {
  const { records } = parseImportText(csv('deck;front;back', 'Bio;a;b', ' bio ;c;d', 'Chem;e;f'));
  expect(countDecks(records)).toBe(2);
});

import { describe, expect, it } from 'vitest';
import {
  buildClozeVariants,
  CLOZE_NEEDS_DELETION,
  clozeAnswers,
  clozeNumbers,
  isValidClozeText,
  nextClozeNumber,
  parseClozeAt,
  parseClozes,
  parseClozeTemplateKey,
  prepareClozeNote,
  readClozeText,
  renderCloze,
} from './cloze';

/** Each deletion as "N:answer" or "N:answer|hint". */
const found = (text: string) =>
  parseClozes(text).map((d) => `${d.number}:${d.answer}${d.hint === null ? '' : `|${d.hint}`}`);

describe('cloze parsing', () => {
  it.each([
    { text: '{{c1::Paris}}', deletions: ['1:Paris'] },
    { text: '{{c01::leading zero}}', deletions: ['1:leading zero'] },
    { text: '{{c0::zero}} {{c::none}} {{c1 ::space}} {{C1::upper}}', deletions: [] },
    { text: '{{c1::a::hint}}', deletions: ['1:a|hint'] },
    { text: '{{c1::a::hint::more}}', deletions: ['1:a|hint::more'] },
    { text: '{{c1::\\frac{1}{2}}} rest', deletions: ['1:\\frac{1}{2}'] },
    { text: '{{c1::{a::b}::h}}', deletions: ['1:{a::b}|h'] },
    { text: '{{c1::x } y}}', deletions: ['1:x } y'] },
    // An unterminated outer deletion stays text; the complete one inside it is found.
    { text: '{{c1::open {{c2::inner}}', deletions: ['2:inner'] },
    // A deletion inside another's answer belongs to that answer.
    { text: '{{c1::out {{c2::in}} more}}', deletions: ['1:out {{c2::in}} more'] },
    { text: '{{c1::a}}{{c2::b}}', deletions: ['1:a', '2:b'] },
    { text: '{{c99999999999999999999::huge}}', deletions: [] },
  ])('reads $text', ({ text, deletions }) => {
    expect(found(text)).toEqual(deletions);
  });

  it('reads every deletion as the scan from each position does, on generated texts', () => {
    // parseClozes reads a whole text in one pass; parseClozeAt scans from one position. They
    // must agree on every text, including unbalanced braces and stray separators.
    let seed = 7;
    const next = () => {
      seed = (seed * 1_103_515_245 + 12_345) % 2 ** 31;
      return seed / 2 ** 31;
    };
    const pieces = ['{{c1::', '{{c2::', '{', '}', '}}', '::', ':', 'a', ' ', '{{c', '\\frac{1}{2}'];
    for (let round = 0; round < 2_000; round++) {
      const text = Array.from(
        { length: 1 + Math.floor(next() * 14) },
        () => pieces[Math.floor(next() * pieces.length)],
      ).join('');
      const scanned = [];
      for (let position = 0; position < text.length;) {
        const deletion = parseClozeAt(text, position);
        if (deletion) scanned.push(deletion);
        position = deletion ? deletion.end : position + 1;
      }
      expect(parseClozes(text), text).toEqual(scanned);
    }
  });

  it('reads a text of 20,000 unterminated deletions at once', () => {
    // Guards: a card from outside freezing the study view and the editor for many seconds.
    const started = performance.now();
    expect(parseClozes('{{c1::'.repeat(20_000))).toEqual([]);
    expect(found(`${'{{c1::'.repeat(20_000)}{{c2::x}}`)).toEqual(['2:x']);
    expect(performance.now() - started).toBeLessThan(1_000);
  });

  it('gives positions from the opening braces to just behind the closing ones', () => {
    const text = 'ab {{c2::x::y}} cd';
    expect(parseClozeAt(text, 3)).toEqual({ number: 2, answer: 'x', hint: 'y', start: 3, end: 15 });
    expect(parseClozeAt(text, 2)).toBeNull();
  });

  it.each([
    { text: 'no deletion', numbers: [], next: 1 },
    { text: '{{c3::a}} {{c1::b}} {{c3::c}}', numbers: [3, 1], next: 4 },
    { text: '{{c2:: }} {{c1::b}}', numbers: [1], next: 2 },
    { text: '{{c2:: }} {{c1::b}} {{c2::later}}', numbers: [1, 2], next: 3 },
  ])('numbers $text as $numbers, next $next', ({ text, numbers, next }) => {
    expect(clozeNumbers(text)).toEqual(numbers);
    expect(nextClozeNumber(text)).toBe(next);
  });

  it.each([
    { text: '  ', valid: false },
    { text: 'plain', valid: false },
    { text: '{{c1::a}}', valid: true },
    { text: '{{c1::a}} {{c2::  }}', valid: false },
    { text: '{{c1::a}} {{c1::::hint}}', valid: false },
  ])('judges "$text" complete: $valid', ({ text, valid }) => {
    expect(isValidClozeText(text)).toBe(valid);
  });
});

describe('cloze rendering', () => {
  const text = 'The capital of {{c1::France::country}} is {{c2::Paris}}; {{c1:: Lyon ::  }} too.';

  it.each([
    { number: 1, reveal: false, out: 'The capital of `[country]` is Paris; `[…]` too.' },
    { number: 2, reveal: false, out: 'The capital of France is `[…]`;  Lyon  too.' },
    { number: 1, reveal: true, out: 'The capital of France is Paris;  Lyon  too.' },
    { number: 7, reveal: false, out: 'The capital of France is Paris;  Lyon  too.' },
  ])('renders number $number, reveal $reveal', ({ number, reveal, out }) => {
    expect(renderCloze(text, number, reveal)).toBe(out);
  });

  it('collects the trimmed non-blank answers of one number in text order', () => {
    expect(clozeAnswers(text, 1)).toEqual(['France', 'Lyon']);
    expect(clozeAnswers('{{c1:: }} {{c1::x}}', 1)).toEqual(['x']);
  });

  it('builds one variant per number, first appearance first, from the trimmed text', () => {
    const variants = buildClozeVariants('  {{c3::three}} and {{c1::one}} and {{c3::again}}  ');
    expect(variants).toEqual([
      {
        number: 3,
        templateKey: 'cloze:c3',
        front: '`[…]` and one and `[…]`',
        back: 'three and one and again',
        answers: ['three', 'again'],
      },
      {
        number: 1,
        templateKey: 'cloze:c1',
        front: 'three and `[…]` and again',
        back: 'three and one and again',
        answers: ['one'],
      },
    ]);
    // A number whose blank deletion stands beside a filled one still masks both.
    expect(buildClozeVariants('{{c1:: }} {{c1::x}}')[0]?.front).toBe('`[…]` `[…]`');
  });

  it('prepares content and variants with fresh card ids, or refuses text without a card', () => {
    const first = prepareClozeNote('  {{c1::a}} {{c2::b}} ');
    const second = prepareClozeNote('{{c1::a}} {{c2::b}}');
    expect(first.content).toEqual({ text: '{{c1::a}} {{c2::b}}' });
    expect(first.variants.map((v) => v.templateKey)).toEqual(['cloze:c1', 'cloze:c2']);
    const ids = [...first.variants, ...second.variants].map((v) => v.cardId);
    expect(new Set(ids).size).toBe(4);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f-]{36}$/);
    expect(() => prepareClozeNote('{{c1::  }} plain')).toThrow(CLOZE_NEEDS_DELETION);
  });
});

describe('cloze keys and stored content', () => {
  it.each([
    { key: 'cloze:c1', number: 1 },
    { key: 'cloze:c12', number: 12 },
    { key: 'cloze:c01', number: null },
    { key: 'cloze:c0', number: null },
    { key: 'cloze:c1x', number: null },
    { key: 'cloze:C1', number: null },
    { key: ' cloze:c1', number: null },
  ])('reads $key as $number', ({ key, number }) => {
    expect(parseClozeTemplateKey(key)).toBe(number);
  });

  it.each([
    { content: { text: 'stored' }, text: 'stored' },
    { content: { text: 5 }, text: 'fallback' },
    { content: 'stored', text: 'fallback' },
    { content: null, text: 'fallback' },
    { content: ['x'], text: 'fallback' },
  ])('reads the text of $content', ({ content, text }) => {
    expect(readClozeText(content, 'fallback')).toBe(text);
  });
});

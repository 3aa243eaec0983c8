import { describe, expect, it } from 'vitest';
import {
  insertBlock,
  insertHeading,
  insertLink,
  prefixLines,
  replaceCodePlaceholder,
  wrapSelection,
} from './textEdits';

/** Marks the selection of a text with [[ and ]] (a caret as [[]]), so cases read at a glance. */
function parse(marked: string) {
  const start = marked.indexOf('[[');
  const end = marked.indexOf(']]') - 2;
  return { text: marked.replace('[[', '').replace(']]', ''), selection: { start, end } };
}
function mark({ text, selection }: { text: string; selection: { start: number; end: number } }) {
  return `${text.slice(0, selection.start)}[[${text.slice(selection.start, selection.end)}]]${text.slice(selection.end)}`;
}

describe('text edits', () => {
  it.each([
    ['a [[]]b', '**', '**', 'Fetter Text', 'a **[[Fetter Text]]**b'],
    ['a [[word]] b', '**', '**', 'Fetter Text', 'a **[[word]]** b'],
    ['[[]]', '*', '*', 'Kursiver Text', '*[[Kursiver Text]]*'],
    ['x[[]]', '\n\n```\n', '\n```\n\n', 'code', 'x\n\n```\n[[code]]\n```\n\n'],
  ])('wrapSelection on %j', (marked, prefix, suffix, placeholder, want) => {
    const { text, selection } = parse(marked);
    expect(mark(wrapSelection(text, selection, prefix, suffix, placeholder))).toBe(want);
  });

  it.each([
    ['[[]]', (i: number) => `${i + 1}. `, '1. Text[[]]'],
    ['[[one\n\nthree]]', (i: number) => `${i + 1}. `, '1. one\n2. \n3. three[[]]'],
    ['intro\n[[a\nb]]\nend', () => '> ', 'intro\n> a\n> b[[]]\nend'],
  ])('prefixLines on %j', (marked, prefixFor, want) => {
    const { text, selection } = parse(marked);
    expect(mark(prefixLines(text, selection, prefixFor))).toBe(want);
  });

  it('insertHeading prefixes every line with "## "', () => {
    const { text, selection } = parse('[[a\nb]]');
    expect(mark(insertHeading(text, selection))).toBe('## a\n## b[[]]');
  });

  it.each([
    ['[[]]', 'T', 'T[[]]'],
    ['text[[]]', 'T', 'text\n\nT[[]]'],
    ['text\n[[]]', 'T', 'text\nT[[]]'],
    ['a [[dropped]] b', 'T', 'a \n\nT\n\n[[]] b'],
    ['[[]]after', 'T', 'T\n\n[[]]after'],
    ['[[]]\nafter', 'T', 'T[[]]\nafter'],
  ])('insertBlock on %j', (marked, block, want) => {
    const { text, selection } = parse(marked);
    expect(mark(insertBlock(text, selection, block))).toBe(want);
  });

  it.each([
    ['see [[]]', 'see [Linktext]([[https://]])'],
    ['see [[docs]]!', 'see [docs]([[https://]])!'],
  ])('insertLink on %j selects the address placeholder', (marked, want) => {
    const { text, selection } = parse(marked);
    expect(mark(insertLink(text, selection))).toBe(want);
  });

  describe('replaceCodePlaceholder', () => {
    const fresh = 'intro\n\n```\n[[code]]\n```\n\nend';

    it('replaces the empty fence by the pasted block, keeping the blank lines', () => {
      const { text, selection } = parse(fresh);
      expect(mark(replaceCodePlaceholder(text, selection, '\n```js\nlet a;\n```\n')!)).toBe(
        'intro\n\n```js\nlet a;\n```[[]]\n\nend',
      );
    });

    it.each([
      [fresh, 'let a;'],
      ['intro\n\n```\n[[cod]]e\n```', '```x```'],
      ['[[code]]', '```x```'],
      ['``\n[[code]]\n```', '```x```'],
      ['```\n[[code]]\n``', '```x```'],
    ])('leaves %j alone when pasting %j', (marked, pasted) => {
      const { text, selection } = parse(marked);
      expect(replaceCodePlaceholder(text, selection, pasted)).toBeNull();
    });
  });
});

import { describe, expect, it } from 'vitest';
import type { TypedRecallSpec } from '../typedRecall';
import { typedRecallSpec } from '../typedRecall';
import { isTypedAnswerCorrect, normalizeTypedAnswer } from './typedAnswer';

const spec = (expectedAnswer: string, acceptedAnswers: string[] = [], caseSensitive = false) =>
  ({ expectedAnswer, acceptedAnswers, caseSensitive }) satisfies TypedRecallSpec;

describe('normalizeTypedAnswer', () => {
  it.each([
    ['  Paris  ', false, 'paris'],
    ['New\t\n  York', true, 'New York'],
    ['Ｐａｒｉｓ', true, 'Paris'], // full-width letters
    ['ﬁnal', false, 'final'], // the fi ligature
    ['ÉCOLE', false, 'école'],
    ['\u00a0x\u2003y\u00a0', true, 'x y'], // no-break and em spaces
  ])('%j (case %s) → %j', (text, caseSensitive, want) => {
    expect(normalizeTypedAnswer(text, caseSensitive)).toBe(want);
  });
});

describe('isTypedAnswerCorrect', () => {
  // Guards: learners marked wrong for spacing, compatibility forms or (with case off) case;
  // and blank input counting as an answer.
  it.each([
    { name: 'exact', typed: 'Paris', spec: spec('Paris'), want: true },
    {
      name: 'surrounding and repeated spaces',
      typed: '  New   York ',
      spec: spec('New York'),
      want: true,
    },
    { name: 'a ligature against plain letters', typed: 'ﬂuss', spec: spec('Fluss'), want: true },
    { name: 'full-width letters', typed: 'ＡＢＣ', spec: spec('ABC', [], true), want: true },
    { name: 'case differs, case off', typed: 'paris', spec: spec('Paris'), want: true },
    { name: 'case differs, case on', typed: 'paris', spec: spec('Paris', [], true), want: false },
    {
      name: 'an accepted answer',
      typed: 'la capitale',
      spec: spec('Paris', ['La Capitale']),
      want: true,
    },
    {
      name: 'an accepted answer, case on',
      typed: 'la capitale',
      spec: spec('Paris', ['La Capitale'], true),
      want: false,
    },
    { name: 'only spaces', typed: '   ', spec: spec(''), want: false },
    { name: 'empty against an empty answer', typed: '', spec: spec('', ['']), want: false },
    { name: 'a different word', typed: 'Rom', spec: spec('Paris', ['Lyon']), want: false },
  ])('$name → $want', ({ typed, spec: answerSpec, want }) => {
    expect(isTypedAnswerCorrect(typed, answerSpec)).toBe(want);
  });

  it('skips accepted entries that are not text', () => {
    const stored = {
      prompt: 'P',
      expectedAnswer: 'A',
      acceptedAnswers: [3, 'B', null],
      caseSensitive: false,
    };
    const answerSpec = typedRecallSpec(stored, 'back');
    expect(isTypedAnswerCorrect('b', answerSpec)).toBe(true);
    expect(isTypedAnswerCorrect('3', answerSpec)).toBe(false);
  });

  it('incomplete content compares against the card back only', () => {
    const answerSpec = typedRecallSpec(
      { expectedAnswer: 'Inhalt', acceptedAnswers: ['x'] },
      'Rückseite',
    );
    expect(isTypedAnswerCorrect('rückseite', answerSpec)).toBe(true);
    expect(isTypedAnswerCorrect('Inhalt', answerSpec)).toBe(false);
    expect(isTypedAnswerCorrect('x', answerSpec)).toBe(false);
  });
});

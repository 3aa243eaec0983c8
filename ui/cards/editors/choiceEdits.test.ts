import { describe, expect, it } from 'vitest';
import type { MultipleChoiceContent } from '../multipleChoice';
import {
  addOption,
  optionLetter,
  removeOption,
  setAllowMultiple,
  toggleCorrect,
} from './choiceEdits';

function content(correct: string, allowMultiple: boolean, count = 4): MultipleChoiceContent {
  return {
    prompt: 'Q',
    options: Array.from({ length: count }, (_, index) => ({
      id: optionLetter(index),
      text: optionLetter(index),
      correct: correct.includes(optionLetter(index)),
    })),
    explanation: '',
    allowMultiple,
  };
}

const correctOf = (value: MultipleChoiceContent) =>
  value.options
    .filter((option) => option.correct)
    .map((option) => option.id)
    .join('');

describe('multiple-choice edits', () => {
  it.each([
    {
      name: 'single: B after A makes B the only one',
      start: content('A', false),
      id: 'B',
      want: 'B',
    },
    { name: 'single: the correct one again stays', start: content('A', false), id: 'A', want: 'A' },
    { name: 'multiple: flips on', start: content('A', true), id: 'C', want: 'AC' },
    { name: 'multiple: flips off', start: content('AC', true), id: 'A', want: 'C' },
  ])('toggle, $name', ({ start, id, want }) => {
    expect(correctOf(toggleCorrect(start, id))).toBe(want);
  });

  it.each([
    {
      name: 'multiple to single keeps the first correct',
      start: content('AC', true),
      multiple: false,
      want: 'A',
    },
    {
      name: 'single to multiple keeps the flags',
      start: content('B', false),
      multiple: true,
      want: 'B',
    },
    { name: 'single with none stays none', start: content('', true), multiple: false, want: '' },
  ])('mode, $name', ({ start, multiple, want }) => {
    const next = setAllowMultiple(start, multiple);
    expect(next.allowMultiple).toBe(multiple);
    expect(correctOf(next)).toBe(want);
  });

  it('adds up to 8 options and removes down to 2', () => {
    const eight = content('A', false, 8);
    expect(addOption(eight).options).toHaveLength(8);
    const added = addOption(content('A', false, 7)).options.at(-1);
    expect(added).toMatchObject({ text: '', correct: false });
    expect(added?.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(removeOption(content('A', false, 2), 'A').options).toHaveLength(2);
    // Removing the only correct option leaves none correct.
    expect(correctOf(removeOption(content('A', false, 3), 'A'))).toBe('');
  });

  it('letters the options A to H', () => {
    expect(Array.from({ length: 8 }, (_, index) => optionLetter(index)).join('')).toBe('ABCDEFGH');
  });
});

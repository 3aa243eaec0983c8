import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { MultipleChoiceContent } from '../multipleChoice';
import { ChoiceOptionList } from './ChoiceOptionList';

const content: MultipleChoiceContent = {
  prompt: 'Q',
  options: [
    { id: 'a', text: 'Eins', correct: false },
    { id: 'b', text: '**Zwei**', correct: true },
    { id: 'c', text: 'Drei', correct: false },
  ],
  explanation: '',
  allowMultiple: false,
};

describe('choice option list', () => {
  it.each([
    { showCorrect: false, badges: ['A', 'B', 'C'], marked: [] as string[] },
    { showCorrect: true, badges: ['A', '', 'C'], marked: ['Zwei'] },
  ])('with showCorrect $showCorrect', ({ showCorrect, badges, marked }) => {
    render(<ChoiceOptionList content={content} showCorrect={showCorrect} />);
    const items = screen.getAllByRole('listitem');
    expect(items.map((item) => item.querySelector('span')?.textContent)).toEqual(badges);
    expect(
      items.filter((item) => item.dataset.correct !== undefined).map((item) => item.textContent),
    ).toEqual(marked);
    // Option texts are markdown.
    expect(screen.getByText('Zwei').tagName).toBe('STRONG');
  });
});

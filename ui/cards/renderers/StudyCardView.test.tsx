import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import { BasicCardView } from './BasicCardView';
import type { DisplayCard } from './cardViewProps';
import { ClozeCardView } from './ClozeCardView';
import { MultipleChoiceCardView } from './MultipleChoiceCardView';
import { OcclusionCardView } from './OcclusionCardView';
import { rendererFor, StudyCardView } from './StudyCardView';
import { TypedRecallCardView } from './TypedRecallCardView';

function card(fields: Partial<DisplayCard>): DisplayCard {
  return {
    id: 'card-1',
    type: 'basic',
    templateKey: 'basic',
    noteContent: null,
    front: 'Frage?',
    back: 'Antwort.',
    frontMedia: [],
    backMedia: [],
    ...fields,
  };
}

function show(shown: DisplayCard, revealed = false, language = 'de') {
  const view = (next: DisplayCard, open: boolean) => (
    <I18nProvider language={language}>
      <StudyCardView card={next} revealed={open} />
    </I18nProvider>
  );
  const { rerender } = render(view(shown, revealed));
  return { update: (next: DisplayCard, open: boolean) => rerender(view(next, open)) };
}

describe('rendererFor', () => {
  it.each([
    ['basic', BasicCardView],
    ['typed-recall', TypedRecallCardView],
    ['cloze', ClozeCardView],
    ['image-occlusion', OcclusionCardView],
    ['reverse', BasicCardView],
    ['multiple-choice', MultipleChoiceCardView],
    ['audio', null],
    ['toString', null],
  ])('%s', (type, view) => {
    expect(rendererFor(type)).toBe(view);
  });

  it('a type without a view shows the unsupported panel naming it', () => {
    show(card({ type: 'audio' }), false, 'en');
    expect(screen.getByRole('alert').textContent).toBe(
      'This card type cannot be studied yet.No study renderer is registered yet for card type “audio”.',
    );
  });
});

describe('basic view', () => {
  it('shows the back only when revealed', () => {
    const view = show(card({}));
    expect(screen.getByText('Frage?')).toBeTruthy();
    expect(screen.queryByText('Antwort.')).toBeNull();
    view.update(card({}), true);
    expect(screen.getByText('Antwort.')).toBeTruthy();
  });

  // Guards: code on the back squeezed into the fixed grid's scroll box.
  it.each([
    ['plain text', 'Antwort.', 'grid'],
    ['a fenced block', 'So:\n```js\nlet x = 1;\n```', 'stacked'],
    ['an indented fenced block', 'So:\n   ```\ncode\n   ```', 'stacked'],
    ['backticks inside a line', 'Nimm ``` nicht', 'grid'],
  ])('back with %s → %s layout', (_, back, layout) => {
    show(card({ back }), true);
    expect(document.querySelector('[data-layout]')?.getAttribute('data-layout')).toBe(layout);
  });
});

describe('typed-recall view', () => {
  const content = {
    prompt: 'Hauptstadt von Frankreich?',
    expectedAnswer: 'Paris',
    acceptedAnswers: ['Lutetia'],
    caseSensitive: false,
  };
  const typedCard = (fields: Partial<DisplayCard> = {}) =>
    card({
      type: 'typed-recall',
      templateKey: 'typed-recall',
      noteContent: content,
      back: 'Paris',
      ...fields,
    });
  const input = () => screen.getByLabelText('Deine Antwort') as HTMLInputElement;
  const result = () => screen.getByTestId('typed-result').dataset.result;

  it.each([
    ['', 'empty'],
    ['   ', 'empty'],
    [' lutetia ', 'correct'],
    ['Rom', 'incorrect'],
  ])('typed %j → %s after the reveal', (typed, want) => {
    const view = show(typedCard());
    expect(input().id).toBe('typed-recall-card-1');
    fireEvent.change(input(), { target: { value: typed } });
    expect(screen.queryByTestId('typed-result')).toBeNull();
    view.update(typedCard(), true);
    expect(result()).toBe(want);
    expect(input().disabled).toBe(true);
    expect(screen.getByText('Erwartete Antwort')).toBeTruthy();
  });

  it('a new card starts with an empty field, which has the cursor', () => {
    const view = show(typedCard());
    expect(document.activeElement).toBe(input());
    fireEvent.change(input(), { target: { value: 'Paris' } });
    input().blur();
    view.update(typedCard({ id: 'card-2' }), false);
    expect(input().value).toBe('');
    // Guards: an answer field that had to be clicked before each card could be typed.
    expect(document.activeElement).toBe(input());
  });
});

describe('cloze view', () => {
  const text = 'Die {{c1::Seine}} fließt durch {{c2::Paris}} und {{c1::Rouen}}.';
  it.each([
    ['cloze:c1', 'Seine\n\nRouen'],
    ['cloze:c2', 'Paris'],
    ['basic', null],
    ['cloze:c01', null],
  ])('template key %s → solution %j', (templateKey, solution) => {
    show(
      card({
        type: 'cloze',
        templateKey,
        noteContent: { text },
        front: 'Die `[…]` fließt durch Paris und `[…]`.',
        back: 'Die Seine fließt durch Paris und Rouen.',
      }),
      true,
    );
    const box = screen.queryByTestId('cloze-solution');
    if (solution === null) expect(box).toBeNull();
    else expect(box?.querySelectorAll('p')).toHaveLength(solution.split('\n\n').length + 1);
    if (solution !== null) {
      for (const answer of solution.split('\n\n')) expect(box?.textContent).toContain(answer);
    }
  });
});

describe('multiple-choice view', () => {
  const choice = (allowMultiple: boolean, correct: string[], ids = ['a', 'b', 'c', 'd']) => ({
    prompt: 'Welche?',
    options: ids.map((id) => ({ id, text: `Option ${id}`, correct: correct.includes(id) })),
    explanation: '  Weil.  ',
    allowMultiple,
  });
  const mcCard = (content: unknown, id = 'card-1') =>
    card({ id, type: 'multiple-choice', templateKey: 'multiple-choice', noteContent: content });
  const press = (id: string) =>
    fireEvent.click(screen.getByRole('button', { name: new RegExp(`Option ${id}$`) }));
  const shownOrder = () =>
    screen.getAllByRole('button').map((button) => button.textContent?.slice(-1));
  const looks = () =>
    Object.fromEntries(
      screen
        .getAllByRole('button')
        .map((button) => [button.textContent?.slice(-1), button.dataset.look]),
    );

  it('two options always show in reverse stored order', () => {
    for (let run = 0; run < 10; run += 1) {
      const { unmount } = render(
        <I18nProvider language="de">
          <MultipleChoiceCardView
            card={mcCard(choice(false, ['a'], ['a', 'b']))}
            revealed={false}
          />
        </I18nProvider>,
      );
      expect(shownOrder()).toEqual(['b', 'a']);
      unmount();
    }
  });

  // Guards: grading that accepts a superset, or nothing selected, as correct.
  it.each([
    {
      name: 'single, nothing selected',
      multiple: false,
      correct: ['b'],
      press: [],
      want: 'incorrect',
    },
    {
      name: 'single, the correct one',
      multiple: false,
      correct: ['b'],
      press: ['b'],
      want: 'correct',
    },
    {
      name: 'single, pressed twice stays',
      multiple: false,
      correct: ['b'],
      press: ['b', 'b'],
      want: 'correct',
    },
    {
      name: 'single, changed mind',
      multiple: false,
      correct: ['b'],
      press: ['b', 'c'],
      want: 'incorrect',
    },
    {
      name: 'single, changed mind back',
      multiple: false,
      correct: ['b'],
      press: ['c', 'b'],
      want: 'correct',
    },
    {
      name: 'multiple, all correct',
      multiple: true,
      correct: ['a', 'c'],
      press: ['a', 'c'],
      want: 'correct',
    },
    {
      name: 'multiple, one missing',
      multiple: true,
      correct: ['a', 'c'],
      press: ['a'],
      want: 'incorrect',
    },
    {
      name: 'multiple, toggled off again',
      multiple: true,
      correct: ['a', 'c'],
      press: ['a', 'c', 'd', 'd'],
      want: 'correct',
    },
    {
      name: 'multiple, one wrong too',
      multiple: true,
      correct: ['a', 'c'],
      press: ['a', 'c', 'd'],
      want: 'incorrect',
    },
  ])('$name → $want', ({ multiple, correct, press: pressed, want }) => {
    const view = show(mcCard(choice(multiple, correct)));
    expect(
      screen.getByText(multiple ? 'Mehrere Antworten möglich' : 'Eine Antwort wählen'),
    ).toBeTruthy();
    pressed.forEach(press);
    view.update(mcCard(choice(multiple, correct)), true);
    expect(screen.getByTestId('choice-result').dataset.result).toBe(want);
    expect(screen.getByText('Weil.')).toBeTruthy();
  });

  it('after the reveal: correct options succeed, a selected wrong one fails, nothing changes on press', () => {
    const content = choice(true, ['a', 'c']);
    const view = show(mcCard(content));
    ['a', 'c', 'd'].forEach(press);
    expect(looks()).toEqual({ a: 'selected', b: 'neutral', c: 'selected', d: 'selected' });
    view.update(mcCard(content), true);
    expect(looks()).toEqual({ a: 'correct', b: 'neutral', c: 'correct', d: 'wrong' });
    press('b');
    expect(looks().b).toBe('neutral');
    expect(screen.getByText('Nicht ganz richtig')).toBeTruthy();
  });

  it('a new card draws a new order and clears the selection; the same card keeps both', () => {
    const content = choice(false, ['a']);
    const view = show(mcCard(content));
    const order = shownOrder();
    press('a');
    view.update(mcCard(choice(false, ['a'])), false);
    expect(shownOrder()).toEqual(order);
    expect(looks().a).toBe('selected');
    view.update(mcCard(content, 'card-2'), false);
    expect(Object.values(looks())).toEqual(['neutral', 'neutral', 'neutral', 'neutral']);
  });
});

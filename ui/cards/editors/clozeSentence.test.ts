import { describe, expect, it } from 'vitest';
import { splitActiveSentence } from './clozeSentence';

describe('the sentence of a cloze gap', () => {
  it.each([
    {
      name: 'the middle of three sentences',
      text: 'Erster Satz. Hier ist `[…]` versteckt. Letzter Satz.',
      want: ['Erster Satz.', 'Hier ist `[…]` versteckt.', 'Letzter Satz.'],
    },
    {
      name: 'a number with a point does not end a sentence',
      text: 'Pi ist 3.14 und `[…]` folgt. Danach.',
      want: ['', 'Pi ist 3.14 und `[…]` folgt.', 'Danach.'],
    },
    {
      name: 'an abbreviation followed by a space does',
      text: 'Siehe z. B. `[…]` hier.',
      want: ['Siehe z. B.', '`[…]` hier.', ''],
    },
    {
      name: 'a line break ends the sentence',
      text: 'Oben\nDie `[Fluss]` fließt\nUnten',
      want: ['Oben', 'Die `[Fluss]` fließt', 'Unten'],
    },
    {
      name: 'no marker: all of it, trimmed',
      text: '  Kein Marker hier.  ',
      want: ['', 'Kein Marker hier.', ''],
    },
    {
      name: 'a marker in ** is found and becomes a code span',
      text: 'A. Die **[…]** ist. B.',
      want: ['A.', 'Die `[…]` ist.', 'B.'],
    },
    {
      name: 'only the first marker counts',
      text: 'Eins `[…]`. Zwei `[…]`.',
      want: ['', 'Eins `[…]`.', 'Zwei `[…]`.'],
    },
    {
      name: 'mixed wrappings still mark a gap',
      text: 'X. Y `[a]** z. W.',
      want: ['X.', 'Y `[a]** z.', 'W.'],
    },
    {
      name: 'empty brackets are no marker',
      text: 'A. B `[]` c. D.',
      want: ['', 'A. B `[]` c. D.', ''],
    },
  ])('$name', ({ text, want }) => {
    const { before, activeSentence, after } = splitActiveSentence(text);
    expect([before, activeSentence, after]).toEqual(want);
  });
});

// One keystroke in the card editor holding a 200 KB note against the same keystroke in an empty
// editor, for every note type whose editor takes text, so that work done per key on the whole
// text shows as a ratio measured side by side in one run. Goal: within 2× the empty editor.
// Run: npx vitest bench --run cards/dialog
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { bench, describe } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import { CardEditorDialog } from './CardEditorDialog';

const LONG = 200_000;

/** 200 KB of markdown: paragraphs with emphasis, formulas and a cloze gap each. */
function longNote(withGaps: boolean): string {
  const paragraphs: string[] = [];
  let length = 0;
  for (let index = 1; length < LONG; index += 1) {
    const gap = withGaps ? `{{c${(index % 40) + 1}::Begriff ${index}}}` : `Begriff ${index}`;
    const paragraph = `Absatz ${index}: Die **Ableitung** beschreibt ${gap} die lokale Änderungsrate $f'(x)$ einer Funktion. `;
    paragraphs.push(paragraph.repeat(3));
    length += paragraph.length * 3 + 2;
  }
  return paragraphs.join('\n\n').slice(0, LONG);
}

const TYPES = [
  { type: 'basic', gaps: false },
  { type: 'typed-recall', gaps: false },
  { type: 'cloze', gaps: true },
  { type: 'reverse', gaps: false },
  { type: 'multiple-choice', gaps: false },
] as const;

type Series = Record<string, number[]>;
const timings: Series = {};

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

function openEditor(type: string): HTMLTextAreaElement {
  render(
    <I18nProvider language="de">
      <CardEditorDialog open card={null} onClose={() => undefined} onSave={async () => {}} />
    </I18nProvider>,
  );
  act(() => {
    fireEvent.change(screen.getByLabelText('Kartentyp'), { target: { value: type } });
  });
  return screen
    .getAllByRole('textbox')
    .find((element) => element instanceof HTMLTextAreaElement) as HTMLTextAreaElement;
}

/** Types ten letters at the end of the field's text, timing each from the event to the commit. */
function typeInto(field: HTMLTextAreaElement, start: string, into: number[]) {
  act(() => {
    fireEvent.change(field, { target: { value: start } });
  });
  let text = start;
  for (const letter of 'Lernkarte.') {
    text += letter;
    const began = performance.now();
    act(() => {
      fireEvent.change(field, { target: { value: text } });
    });
    into.push(performance.now() - began);
  }
}

function report(type: string) {
  return (_task: unknown, mode?: 'warmup' | 'run') => {
    const long = timings[`${type} long`];
    const empty = timings[`${type} empty`];
    if (mode !== 'run' || !long?.length || !empty?.length) return;
    const ratio = median(long) / median(empty);
    process.stdout.write(
      `[editor keystroke bench] ${type}: median with 200 KB ${median(long).toFixed(2)} ms, empty ${median(empty).toFixed(2)} ms, ratio ${ratio.toFixed(2)} (goal ≤ 2)\n`,
    );
  };
}

for (const { type, gaps } of TYPES) {
  const text = longNote(gaps);
  describe(`keystroke in the ${type} editor`, () => {
    for (const size of ['empty', 'long'] as const) {
      const series = (timings[`${type} ${size}`] = []);
      bench(
        `${size} note`,
        () => {
          const field = openEditor(type);
          typeInto(field, size === 'long' ? text : '', series);
          cleanup();
        },
        {
          iterations: 6,
          time: 0,
          warmupIterations: 2,
          warmupTime: 0,
          teardown: size === 'long' ? report(type) : undefined,
        },
      );
    }
  });
}

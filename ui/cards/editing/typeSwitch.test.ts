// Every switch between the six note types, from a draft the user has filled: no note content's
// JSON ends up in a text field, and whatever the new type does not show is reported as lost
// (the form then offers to undo the switch).
import { describe, expect, it } from 'vitest';
import { parseOcclusionContent, serializeOcclusionContent } from '../imageOcclusion';
import { parseMultipleChoice, serializeMultipleChoice } from '../multipleChoice';
import { switchDraft, type SwitchableDraft } from './typeSwitch';

const TYPES = [
  'basic',
  'typed-recall',
  'cloze',
  'image-occlusion',
  'reverse',
  'multiple-choice',
] as const;
type Type = (typeof TYPES)[number];

const STRUCTURED: ReadonlySet<string> = new Set(['multiple-choice', 'image-occlusion']);

const both = (text: string) => ({ front: text, back: text });

/** A draft of each type as a user leaves it, and the texts it holds. */
const FILLED: Record<Type, { texts: { front: string; back: string }; pieces: string[] }> = {
  basic: {
    texts: { front: 'Hauptstadt von Frankreich?', back: 'Paris' },
    pieces: ['Hauptstadt von Frankreich?', 'Paris'],
  },
  'typed-recall': {
    texts: { front: 'Siedepunkt von Wasser?', back: '100 °C' },
    pieces: ['Siedepunkt von Wasser?', '100 °C'],
  },
  reverse: { texts: { front: 'Hund', back: 'dog' }, pieces: ['Hund', 'dog'] },
  cloze: {
    texts: both('Die {{c1::Seine}} fließt durch Paris.'),
    pieces: ['Die {{c1::Seine}} fließt durch Paris.'],
  },
  'multiple-choice': {
    texts: both(
      serializeMultipleChoice({
        prompt: 'Welche sind Primzahlen?',
        options: [
          { id: 'a', text: '2', correct: true },
          { id: 'b', text: '4', correct: false },
          { id: 'c', text: '7', correct: true },
        ],
        explanation: 'Nur durch 1 und sich selbst teilbar.',
        allowMultiple: true,
      }),
    ),
    pieces: ['Welche sind Primzahlen?', '2', '4', '7', 'Nur durch 1 und sich selbst teilbar.'],
  },
  'image-occlusion': {
    texts: both(
      serializeOcclusionContent({
        imageAssetId: '',
        mode: 'hide-one',
        prompt: 'Organe',
        masks: [
          { id: 'm1', x: 0.1, y: 0.1, width: 0.2, height: 0.2, label: 'Herz', hint: 'links' },
          { id: 'm2', x: 0.5, y: 0.1, width: 0.2, height: 0.2, label: 'Lunge' },
        ],
      }),
    ),
    pieces: ['Organe', 'Herz', 'links', 'Lunge'],
  },
};

/** Everything a draft of `type` shows the user, as one text. */
function shownText(draft: SwitchableDraft): string {
  if (draft.type === 'multiple-choice') {
    const content = parseMultipleChoice(draft.front);
    return [content.prompt, ...content.options.map((o) => o.text), content.explanation].join('\n');
  }
  if (draft.type === 'image-occlusion') {
    const content = parseOcclusionContent(draft.front);
    return [content.prompt, ...content.masks.flatMap((m) => [m.label, m.hint ?? ''])].join('\n');
  }
  if (draft.type === 'cloze') return draft.front;
  return `${draft.front}\n${draft.back}`;
}

const image = (name: string) => new File([new Uint8Array([1])], name, { type: 'image/png' });

const pairs = TYPES.flatMap((from) =>
  TYPES.filter((to) => to !== from).map((to) => ({ from, to })),
);

describe('switching the note type', () => {
  it.each(pairs)(
    '$from → $to keeps the texts readable and reports what it drops',
    ({ from, to }) => {
      const { texts, pieces } = FILLED[from];
      const { draft, lossy } = switchDraft(
        { type: from, ...texts, frontFiles: [], backFiles: [] },
        to,
      );
      expect(draft.type).toBe(to);
      if (!STRUCTURED.has(to)) {
        // Guards against `{"prompt":"",…` in the question field, and saved as the question.
        for (const text of [draft.front, draft.back]) {
          expect(text).not.toMatch(/^\s*[[{]/);
          expect(text).not.toContain('"prompt"');
        }
      }
      const shown = shownText(draft);
      const missing = pieces.filter((piece) => !shown.includes(piece));
      // Nothing goes without the switch saying so, and a switch that keeps everything says nothing.
      expect(lossy).toBe(missing.length > 0);
      // The question always survives.
      expect(shown).toContain(pieces[0]);
    },
  );

  it('seeds multiple choice from the texts: the question is the prompt, the answer a correct option', () => {
    const { draft, lossy } = switchDraft(
      { type: 'basic', ...FILLED.basic.texts, frontFiles: [], backFiles: [] },
      'multiple-choice',
    );
    expect(lossy).toBe(false);
    const content = parseMultipleChoice(draft.front);
    expect(content.prompt).toBe('Hauptstadt von Frankreich?');
    expect(content.options.map((o) => [o.text, o.correct])).toEqual([
      ['Paris', true],
      ['', false],
      ['', false],
      ['', false],
    ]);
    expect(content.allowMultiple).toBe(false);
  });

  it('gives the readable text of multiple choice to a text type, the correct options as answer', () => {
    const { draft } = switchDraft(
      {
        type: 'multiple-choice',
        ...FILLED['multiple-choice'].texts,
        frontFiles: [],
        backFiles: [],
      },
      'basic',
    );
    expect(draft).toMatchObject({ front: 'Welche sind Primzahlen?', back: '2\n7' });
  });

  it.each([
    { from: 'basic', to: 'typed-recall', kept: 2, lossy: false },
    { from: 'basic', to: 'image-occlusion', kept: 1, lossy: true },
    { from: 'basic', to: 'reverse', kept: 0, lossy: true },
    { from: 'image-occlusion', to: 'basic', kept: 1, lossy: false },
  ])('keeps the picked images $to can show ($from)', ({ from, to, kept, lossy }) => {
    const files = from === 'image-occlusion' ? [image('a.png')] : [image('a.png'), image('b.png')];
    const frontFiles = from === 'image-occlusion' ? files : files.slice(0, 1);
    const backFiles = from === 'image-occlusion' ? [] : files.slice(1);
    const texts = from === 'image-occlusion' ? both(serializeOcclusionContent({})) : both('');
    const switched = switchDraft({ type: from, ...texts, frontFiles, backFiles }, to);
    expect(switched.draft.frontFiles.length + switched.draft.backFiles.length).toBe(kept);
    expect(switched.lossy).toBe(lossy);
  });

  it('an empty draft switches to any type without loss', () => {
    for (const { from, to } of pairs) {
      const empty =
        from === 'multiple-choice'
          ? both(serializeMultipleChoice({}))
          : from === 'image-occlusion'
            ? both(serializeOcclusionContent({}))
            : both('');
      expect(switchDraft({ type: from, ...empty, frontFiles: [], backFiles: [] }, to).lossy).toBe(
        false,
      );
    }
  });
});

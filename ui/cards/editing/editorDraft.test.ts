import { describe, expect, it } from 'vitest';
import type { CardMedia, NoteCard } from '../cardRepository';
import { parseMultipleChoice, serializeMultipleChoice } from '../multipleChoice';
import type { NoteType } from '../noteTypes';
import {
  CARD_TYPE_NOT_EDITABLE,
  draftFromTexts,
  draftTexts,
  draftValidity,
  editorSaveOptions,
  emptyDraft,
  initialEditorDraft,
  type CardEditorDraft,
  type DraftSides,
  type DraftTexts,
} from './editorDraft';

const png = (name = 'p.png') => new File([new Uint8Array([1])], name, { type: 'image/png' });
const stored: CardMedia = {
  id: 'm1',
  cardId: 'c1',
  side: 'front',
  relativePath: 'media/x.png',
  mimeType: 'image/png',
  originalName: 'x.png',
  sortOrder: 0,
};

const completeChoice = serializeMultipleChoice({
  prompt: 'Q',
  options: [
    { id: 'a', text: 'A', correct: true },
    { id: 'b', text: 'B', correct: false },
  ],
  explanation: '',
  allowMultiple: false,
});
const blankOption = completeChoice.replace('"text":"B"', '"text":"  "');

/** A draft of `type` as its editor's texts give it, with its images. */
function sides({
  type = 'basic',
  front = '',
  back = '',
  ...images
}: Partial<Omit<DraftSides, 'draft'> & DraftTexts & { type: NoteType }>): DraftSides {
  return {
    draft: draftFromTexts(type, { front, back }),
    frontFiles: [],
    backFiles: [],
    existingFront: [],
    existingBack: [],
    ...images,
  };
}

describe('draft validity', () => {
  it.each([
    { name: 'basic, both texts', draft: sides({ front: 'Q', back: 'A' }), want: [true, true] },
    { name: 'basic, blank answer', draft: sides({ front: 'Q', back: ' \n' }), want: [true, false] },
    {
      name: 'basic, only a picked image on each side',
      draft: sides({ frontFiles: [png()], backFiles: [png()] }),
      want: [true, true],
    },
    {
      name: 'typed recall, only a kept stored image as question',
      draft: sides({ type: 'typed-recall', existingFront: [stored], back: 'A' }),
      want: [true, true],
    },
    {
      name: 'reverse, white-space side',
      draft: sides({ type: 'reverse', front: 'A', back: '  ' }),
      want: [true, false],
    },
    {
      name: 'cloze with a gap',
      draft: sides({ type: 'cloze', front: 'Die {{c1::Seine}}' }),
      want: [true, true],
    },
    {
      name: 'cloze without a gap',
      draft: sides({ type: 'cloze', front: 'Die Seine' }),
      want: [false, false],
    },
    {
      name: 'cloze with a blank answer',
      draft: sides({ type: 'cloze', front: '{{c1::a}} {{c2:: }}' }),
      want: [false, false],
    },
    {
      name: 'complete multiple choice',
      draft: sides({ type: 'multiple-choice', front: completeChoice }),
      want: [true, true],
    },
    {
      name: 'multiple choice with a blank option',
      draft: sides({ type: 'multiple-choice', front: blankOption }),
      want: [false, false],
    },
    {
      name: 'occlusion with a labelled mask and a picked image',
      draft: sides({
        type: 'image-occlusion',
        front: JSON.stringify({
          masks: [{ id: 'm', x: 0, y: 0, width: 0.5, height: 0.5, label: 'L' }],
        }),
        frontFiles: [png()],
      }),
      want: [true, true],
    },
    {
      name: 'occlusion without an image',
      draft: sides({
        type: 'image-occlusion',
        front: JSON.stringify({
          masks: [{ id: 'm', x: 0, y: 0, width: 0.5, height: 0.5, label: 'L' }],
        }),
      }),
      want: [false, false],
    },
  ])('$name', ({ draft, want }) => {
    const { validFront, validBack } = draftValidity(draft);
    expect([validFront, validBack]).toEqual(want);
  });
});

function card(overrides: Partial<NoteCard>): NoteCard {
  return {
    id: 'c1',
    deckId: 'd',
    noteId: 'n',
    type: 'basic',
    templateKey: 'basic',
    noteContent: null,
    front: 'F',
    back: 'B',
    createdAt: '2024-01-01T00:00:00.000Z',
    frontMedia: [],
    backMedia: [],
    ...overrides,
  };
}

describe('the draft a card opens with', () => {
  it.each([
    { name: 'no card', card: null, want: { front: '', back: '' } },
    { name: 'basic', card: card({}), want: { front: 'F', back: 'B' } },
    {
      name: 'reverse from its content',
      card: card({ type: 'reverse', noteContent: { sideA: 'a', sideB: 'b' } }),
      want: { front: 'a', back: 'b' },
    },
    {
      name: 'reverse without content falls back to the card',
      card: card({ type: 'reverse', noteContent: null }),
      want: { front: 'F', back: 'B' },
    },
    {
      name: 'cloze: the note text in both',
      card: card({ type: 'cloze', noteContent: { text: '{{c1::x}}' }, back: 'x' }),
      want: { front: '{{c1::x}}', back: '{{c1::x}}' },
    },
    {
      name: 'cloze without content: the card back in both',
      card: card({ type: 'cloze', noteContent: 7, back: 'whole' }),
      want: { front: 'whole', back: 'whole' },
    },
  ])('$name', ({ card: opened, want }) => {
    expect(draftTexts(initialEditorDraft(opened))).toEqual(want);
  });

  it('multiple choice: the normalised content, its prompt taken from the card when missing', () => {
    const { front, back } = draftTexts(
      initialEditorDraft(
        card({ type: 'multiple-choice', noteContent: { options: [] }, front: 'Prompt' }),
      ),
    );
    expect(front).toBe(back);
    const content = parseMultipleChoice(front);
    expect(content.prompt).toBe('Prompt');
    expect(content.options).toHaveLength(4);
  });
});

describe('save options', () => {
  const draft = ({
    type = 'basic',
    frontFiles = [],
  }: {
    type?: NoteType;
    frontFiles?: File[];
  }): CardEditorDraft => ({
    ...emptyDraft(type),
    frontFiles,
    backFiles: [],
    removedMedia: [],
  });

  it('image occlusion takes the last picked front file; other types the type alone', () => {
    const first = png('1.png');
    const last = png('2.png');
    expect(
      editorSaveOptions(draft({ type: 'image-occlusion', frontFiles: [first, last] })),
    ).toEqual({
      type: 'image-occlusion',
      imageFile: last,
    });
    expect(editorSaveOptions(draft({ type: 'image-occlusion' }))).toEqual({
      type: 'image-occlusion',
      imageFile: null,
    });
    expect(editorSaveOptions(draft({ type: 'cloze', frontFiles: [first] }))).toEqual({
      type: 'cloze',
    });
  });

  it('refuses a type that is no note type', () => {
    const flash = { ...draft({}), type: 'flash' } as unknown as CardEditorDraft;
    expect(() => editorSaveOptions(flash)).toThrow(CARD_TYPE_NOT_EDITABLE);
  });
});

import { describe, expect, it } from 'vitest';
import {
  buildOcclusionVariants,
  defaultOcclusionContent,
  isValidOcclusion,
  normalizeOcclusionContent,
  normalizeOcclusionMask,
  OCCLUSION_NEEDS_MASK,
  occlusionCardSides,
  parseMaskTemplateKey,
  parseOcclusionContent,
  serializeOcclusionContent,
} from './imageOcclusion';
import {
  defaultMultipleChoice,
  finalizeMultipleChoice,
  isMultipleChoiceAnswerCorrect,
  isValidMultipleChoice,
  MULTIPLE_CHOICE_INCOMPLETE,
  multipleChoiceBack,
  normalizeMultipleChoice,
  parseMultipleChoice,
  serializeMultipleChoice,
  type MultipleChoiceContent,
} from './multipleChoice';
import { CARD_TYPES, isNoteType } from './noteTypes';
import {
  isValidReverse,
  prepareReverseNote,
  readReverseContent,
  REVERSE_NEEDS_BOTH_SIDES,
  reverseCardSides,
} from './reverse';
import { normalizeTypedRecall, typedRecallSpec } from './typedRecall';

describe('note types', () => {
  it.each([
    ...CARD_TYPES.map((type) => ({ value: type as unknown, known: true })),
    { value: 'Basic', known: false },
    { value: 'image_occlusion', known: false },
    { value: '', known: false },
    { value: null, known: false },
  ])('knows $value: $known', ({ value, known }) => {
    expect(isNoteType(value)).toBe(known);
  });
});

const mask = (extra: Record<string, unknown> = {}) => ({
  id: 'm1',
  x: 0.1,
  y: 0.2,
  width: 0.3,
  height: 0.4,
  label: ' Label ',
  ...extra,
});

describe('image-occlusion content', () => {
  it.each([
    { entry: mask(), box: [0.1, 0.2, 0.3, 0.4] },
    { entry: mask({ x: 0.9, width: 0.5 }), box: [0.9, 0.2, 0.1, 0.4] },
    { entry: mask({ x: -0.5, y: 2, height: 0.1 }), box: null },
    { entry: mask({ x: -0.5, y: 0.5, width: 2, height: 2 }), box: [0, 0.5, 1, 0.5] },
    { entry: mask({ x: 1 }), box: null },
    { entry: mask({ width: -0.1 }), box: null },
    { entry: mask({ label: 3 }), box: null },
    { entry: mask({ id: undefined }), box: null },
    { entry: mask({ x: '0.1' }), box: null },
    { entry: 'mask', box: null },
  ])('cuts $entry back into the image or drops it', ({ entry, box }) => {
    const result = normalizeOcclusionMask(entry);
    if (box === null) {
      expect(result).toBeNull();
      return;
    }
    expect(result).not.toBeNull();
    const [x, y, width, height] = box;
    expect(result?.x).toBeCloseTo(x ?? NaN, 12);
    expect(result?.y).toBeCloseTo(y ?? NaN, 12);
    expect(result?.width).toBeCloseTo(width ?? NaN, 12);
    expect(result?.height).toBeCloseTo(height ?? NaN, 12);
  });

  it('keeps id and label untrimmed and a hint only when it is text, in the stored key order', () => {
    expect(JSON.stringify(normalizeOcclusionMask(mask({ hint: ' h ', extra: 1 })))).toBe(
      '{"id":"m1","x":0.1,"y":0.2,"width":0.3,"height":0.4,"label":" Label ","hint":" h "}',
    );
    expect(normalizeOcclusionMask(mask({ hint: 7 }))).not.toHaveProperty('hint');
  });

  it.each([
    { stored: null, expected: defaultOcclusionContent() },
    { stored: [], expected: defaultOcclusionContent() },
    { stored: 'text', expected: defaultOcclusionContent() },
    { stored: {}, expected: { imageAssetId: '', masks: [], mode: 'hide-one', prompt: '' } },
    {
      stored: { imageAssetId: 4, masks: 'm', mode: 'HIDE-ALL', prompt: ['p'] },
      expected: { imageAssetId: '', masks: [], mode: 'hide-one', prompt: '' },
    },
    {
      stored: {
        prompt: 'Q',
        mode: 'hide-all',
        imageAssetId: 'img',
        masks: [mask(), 1, mask({ x: 1 })],
      },
      expected: {
        imageAssetId: 'img',
        masks: [normalizeOcclusionMask(mask())],
        mode: 'hide-all',
        prompt: 'Q',
      },
    },
  ])('reads stored $stored with defaults', ({ stored, expected }) => {
    expect(normalizeOcclusionContent(stored)).toEqual(expected);
  });

  it.each([
    { text: '', mode: 'hide-all' },
    { text: '   ', mode: 'hide-all' },
    { text: '{not json', mode: 'hide-all' },
    { text: 'null', mode: 'hide-all' },
    { text: '{"prompt":"x"}', mode: 'hide-one' },
  ])('parses "$text"', ({ text, mode }) => {
    expect(parseOcclusionContent(text).mode).toBe(mode);
  });

  it('writes the normalised record compactly with its keys in order', () => {
    expect(serializeOcclusionContent({ prompt: 'P', masks: [mask()], imageAssetId: 'a' })).toBe(
      '{"imageAssetId":"a","masks":[{"id":"m1","x":0.1,"y":0.2,"width":0.3,"height":0.4,' +
        '"label":" Label "}],"mode":"hide-one","prompt":"P"}',
    );
  });

  it.each([
    { content: { imageAssetId: 'a', masks: [mask()] }, pending: false, valid: true },
    { content: { imageAssetId: '  ', masks: [mask()] }, pending: false, valid: false },
    { content: { imageAssetId: '', masks: [mask()] }, pending: true, valid: true },
    { content: { imageAssetId: 'a', masks: [] }, pending: true, valid: false },
    {
      content: { imageAssetId: 'a', masks: [mask(), mask({ id: 'm2', label: ' ' })] },
      pending: false,
      valid: false,
    },
  ])('judges $content complete (pending image $pending): $valid', ({ content, pending, valid }) => {
    expect(isValidOcclusion(normalizeOcclusionContent(content), pending)).toBe(valid);
  });

  it('gives each mask the prompt or a numbered front and its trimmed label as back', () => {
    const masks = [mask(), mask({ id: ' m2', label: 'Two' })];
    const numbered = normalizeOcclusionContent({ masks, prompt: '  ' });
    expect(occlusionCardSides(numbered)).toEqual([
      { maskId: 'm1', templateKey: 'mask:m1', front: 'Image occlusion 1', back: 'Label' },
      { maskId: ' m2', templateKey: 'mask: m2', front: 'Image occlusion 2', back: 'Two' },
    ]);
    const prompted = normalizeOcclusionContent({ masks, prompt: ' What? ' });
    const variants = buildOcclusionVariants(prompted);
    expect(variants.map((v) => [v.templateKey, v.front, v.back])).toEqual([
      ['mask:m1', 'What?', 'Label'],
      ['mask: m2', 'What?', 'Two'],
    ]);
    expect(variants[0]?.cardId).not.toBe(variants[1]?.cardId);
    expect(() => buildOcclusionVariants(defaultOcclusionContent())).toThrow(OCCLUSION_NEEDS_MASK);
  });

  it.each([
    { key: 'mask:abc', id: 'abc' },
    { key: 'mask:', id: null },
    { key: 'Mask:abc', id: null },
    { key: 'cloze:c1', id: null },
  ])('reads the mask id of $key', ({ key, id }) => {
    expect(parseMaskTemplateKey(key)).toBe(id);
  });

  it('gives every caller its own default record', () => {
    const first = defaultOcclusionContent();
    first.masks.push(normalizeOcclusionMask(mask())!);
    expect(defaultOcclusionContent().masks).toEqual([]);
  });
});

const option = (id: string, text: string, correct = false) => ({ id, text, correct });

function choice(overrides: Partial<MultipleChoiceContent> = {}): MultipleChoiceContent {
  return {
    prompt: 'Q',
    options: [option('a', 'A', true), option('b', 'B'), option('c', 'C')],
    explanation: '',
    allowMultiple: false,
    ...overrides,
  };
}

describe('multiple-choice content', () => {
  it.each([
    { stored: null, fallback: 'front', expected: { ...defaultMultipleChoice(), prompt: 'front' } },
    { stored: 'x', fallback: undefined, expected: defaultMultipleChoice() },
    {
      stored: { options: [option('a', 'A', true)] },
      fallback: 'front',
      expected: { ...defaultMultipleChoice(), prompt: 'front' },
    },
    {
      stored: {
        prompt: 'P',
        options: [
          { id: '  ', text: 'one', correct: 'true' },
          'drop',
          { text: 2, correct: true },
          { id: ' k ' },
        ],
        explanation: 5,
        allowMultiple: 1,
      },
      fallback: 'front',
      expected: {
        prompt: 'P',
        options: [option('option-1', 'one'), option('option-3', '', true), option(' k ', '')],
        explanation: '',
        allowMultiple: false,
      },
    },
  ])('reads stored $stored', ({ stored, fallback, expected }) => {
    expect(normalizeMultipleChoice(stored, fallback)).toEqual(expected);
  });

  it.each([
    { text: '', prompt: '' },
    { text: '{oops', prompt: '' },
    { text: JSON.stringify(choice()), prompt: 'Q' },
  ])('parses "$text"', ({ text, prompt }) => {
    expect(parseMultipleChoice(text).prompt).toBe(prompt);
    expect(parseMultipleChoice(text).options.length).toBeGreaterThanOrEqual(2);
  });

  it('writes the normalised record compactly with its keys in order', () => {
    expect(
      serializeMultipleChoice({
        allowMultiple: true,
        options: [option('a', 'A'), option('b', 'B', true)],
        prompt: 'P',
      }),
    ).toBe(
      '{"prompt":"P","options":[{"id":"a","text":"A","correct":false},' +
        '{"id":"b","text":"B","correct":true}],"explanation":"","allowMultiple":true}',
    );
  });

  it.each([
    { name: 'one correct in single mode', content: choice(), valid: true },
    { name: 'a blank prompt', content: choice({ prompt: ' ' }), valid: false },
    {
      name: 'a blank option',
      content: choice({ options: [option('a', 'A', true), option('b', ' ')] }),
      valid: false,
    },
    { name: 'one option', content: choice({ options: [option('a', 'A', true)] }), valid: false },
    {
      name: 'nothing correct',
      content: choice({ options: [option('a', 'A'), option('b', 'B')] }),
      valid: false,
    },
    {
      name: 'two correct in single mode',
      content: choice({
        options: [option('a', 'A', true), option('b', 'B', true), option('c', 'C')],
      }),
      valid: false,
    },
    {
      name: 'two of three correct in multiple mode',
      content: choice({
        allowMultiple: true,
        options: [option('a', 'A', true), option('b', 'B', true), option('c', 'C')],
      }),
      valid: true,
    },
    {
      name: 'all correct in multiple mode',
      content: choice({
        allowMultiple: true,
        options: [option('a', 'A', true), option('b', 'B', true)],
      }),
      valid: false,
    },
  ])('judges $name complete: $valid', ({ content, valid }) => {
    expect(isValidMultipleChoice(content)).toBe(valid);
  });

  it.each([
    { selected: [], correct: false },
    { selected: ['a'], correct: true },
    { selected: ['a', 'a'], correct: true },
    { selected: ['a', 'b'], correct: false },
    { selected: ['b'], correct: false },
  ])('answers $selected as correct: $correct', ({ selected, correct }) => {
    expect(isMultipleChoiceAnswerCorrect(choice(), selected)).toBe(correct);
  });

  it('finalises by trimming texts, keeping ids and flags, and joins the correct texts as back', () => {
    const content = finalizeMultipleChoice({
      prompt: ' Q ',
      options: [option(' a ', ' A ', true), option('b', 'B'), option('c', ' C ', true)],
      explanation: ' why ',
      allowMultiple: true,
    });
    expect(content).toEqual({
      prompt: 'Q',
      options: [option(' a ', 'A', true), option('b', 'B'), option('c', 'C', true)],
      explanation: 'why',
      allowMultiple: true,
    });
    expect(multipleChoiceBack(content)).toBe('A | C');
    expect(() => finalizeMultipleChoice({ ...choice(), prompt: '  ' })).toThrow(
      MULTIPLE_CHOICE_INCOMPLETE,
    );
  });
});

describe('typed-recall content', () => {
  it('trims, drops blank and repeated accepted answers (case counts), keeping the first order', () => {
    expect(
      normalizeTypedRecall({
        prompt: ' P ',
        expectedAnswer: ' E ',
        acceptedAnswers: [' b', 'a', 'b ', '  ', 'B'],
        caseSensitive: true,
      }),
    ).toEqual({
      prompt: 'P',
      expectedAnswer: 'E',
      acceptedAnswers: ['b', 'a', 'B'],
      caseSensitive: true,
    });
  });

  const complete = {
    prompt: 'P',
    expectedAnswer: 'E',
    acceptedAnswers: ['x', 3],
    caseSensitive: true,
  };
  it.each([
    {
      content: complete,
      spec: { expectedAnswer: 'E', acceptedAnswers: ['x'], caseSensitive: true },
    },
    {
      content: { ...complete, caseSensitive: undefined },
      spec: { expectedAnswer: 'back', acceptedAnswers: [], caseSensitive: false },
    },
    {
      content: { ...complete, acceptedAnswers: 'x' },
      spec: { expectedAnswer: 'back', acceptedAnswers: [], caseSensitive: false },
    },
    { content: null, spec: { expectedAnswer: 'back', acceptedAnswers: [], caseSensitive: false } },
  ])('checks answers of $content', ({ content, spec }) => {
    expect(typedRecallSpec(content, 'back')).toEqual(spec);
  });
});

describe('reverse content', () => {
  it.each([
    { content: { sideA: 'A', sideB: 'B' }, expected: { sideA: 'A', sideB: 'B' } },
    { content: { sideA: 'A', sideB: 2 }, expected: { sideA: 'A', sideB: 'fb' } },
    { content: 'A', expected: { sideA: 'fa', sideB: 'fb' } },
    { content: null, expected: { sideA: 'fa', sideB: 'fb' } },
  ])('reads $content', ({ content, expected }) => {
    expect(readReverseContent(content, 'fa', 'fb')).toEqual(expected);
  });

  it('falls back to empty sides', () => {
    expect(readReverseContent(undefined)).toEqual({ sideA: '', sideB: '' });
  });

  it('builds A→B then B→A from trimmed sides, none while a side is blank', () => {
    expect(reverseCardSides({ sideA: ' A ', sideB: 'B' })).toEqual([
      { templateKey: 'reverse:a-to-b', front: 'A', back: 'B' },
      { templateKey: 'reverse:b-to-a', front: 'B', back: 'A' },
    ]);
    expect(reverseCardSides({ sideA: 'A', sideB: ' ' })).toEqual([]);
    expect(isValidReverse({ sideA: ' ', sideB: 'B' })).toBe(false);
    const { content, variants } = prepareReverseNote(' A ', ' B ');
    expect(content).toEqual({ sideA: 'A', sideB: 'B' });
    expect(variants.map((v) => Object.keys(v))).toEqual([
      ['cardId', 'templateKey', 'front', 'back'],
      ['cardId', 'templateKey', 'front', 'back'],
    ]);
    expect(() => prepareReverseNote('A', '\n')).toThrow(REVERSE_NEEDS_BOTH_SIDES);
  });
});

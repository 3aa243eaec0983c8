// Cloze deletions: "{{c<N>::answer}}" or "{{c<N>::answer::hint}}" inside the note's text. Each
// cloze number with a non-blank answer becomes one card, whose question masks that number's
// deletions and whose answer reveals them all.
import { isRecord, newId, type ClozeVariantInput } from './noteTypes';

export interface ClozeContent {
  text: string;
}

export interface ClozeDeletion {
  number: number;
  /** As written, untrimmed. */
  answer: string;
  /** As written; null when the deletion has no hint. */
  hint: string | null;
  /** Position of the opening "{{c". */
  start: number;
  /** Position just behind the closing "}}". */
  end: number;
}

export interface ClozeVariant {
  number: number;
  templateKey: string;
  front: string;
  back: string;
  /** The trimmed non-blank answers of this number, in text order. */
  answers: string[];
}

export const CLOZE_TEMPLATE_PREFIX = 'cloze:c';
export const CLOZE_NEEDS_DELETION = 'Cloze text requires at least one deletion.';

/** Where the question side hides an answer that has no hint. */
export const CLOZE_PLACEHOLDER = '`[…]`';

export function clozeTemplateKey(number: number): string {
  return `${CLOZE_TEMPLATE_PREFIX}${number}`;
}

function isDigit(char: string | undefined): boolean {
  return char !== undefined && char >= '0' && char <= '9';
}

/** The deletion that starts exactly at `position`, or null. */
export function parseClozeAt(text: string, position: number): ClozeDeletion | null {
  if (!text.startsWith('{{c', position)) return null;
  let cursor = position + 3;
  const digitsStart = cursor;
  while (isDigit(text[cursor])) cursor++;
  if (cursor === digitsStart) return null;
  const number = Number(text.slice(digitsStart, cursor));
  // Beyond the safe range two different numbers would share one card key.
  if (number < 1 || !Number.isSafeInteger(number)) return null;
  if (!text.startsWith('::', cursor)) return null;
  const answerStart = cursor + 2;
  cursor = answerStart;

  // Braces must balance before "}}" closes, so TeX groups such as \frac{1}{2} may stand inside.
  let depth = 0;
  let separator: number | null = null;
  while (cursor < text.length) {
    if (depth === 0 && text.startsWith('}}', cursor)) {
      return {
        number,
        answer: text.slice(answerStart, separator ?? cursor),
        hint: separator === null ? null : text.slice(separator + 2, cursor),
        start: position,
        end: cursor + 2,
      };
    }
    if (depth === 0 && separator === null && text.startsWith('::', cursor)) {
      separator = cursor;
      cursor += 2;
      continue;
    }
    const char = text[cursor];
    if (char === '{') depth++;
    else if (char === '}' && depth > 0) depth--;
    cursor++;
  }
  return null;
}

/**
 * For every position, where a deletion's answer starting there would close: the index of the
 * closing "}}" met at brace depth 0, or -1 when none is. The scan of `parseClozeAt` depends only
 * on the position and the depth (a "::" changes neither), so each entry follows from a later
 * one: a "}}" closes here, a "{" continues behind its matching "}", anything else one further.
 * Built once per text, it keeps `parseClozes` linear: scanning anew from every unterminated
 * "{{c1::" took seconds for a text of a few thousand of them.
 */
function closingPositions(text: string): Int32Array {
  const matching = new Int32Array(text.length).fill(-1);
  const open: number[] = [];
  for (let index = 0; index < text.length; index++) {
    if (text[index] === '{') open.push(index);
    else if (text[index] === '}' && open.length > 0) matching[open.pop()!] = index + 1;
  }
  const closing = new Int32Array(text.length + 1).fill(-1);
  for (let index = text.length - 1; index >= 0; index--) {
    const char = text[index];
    if (char === '}' && text[index + 1] === '}') closing[index] = index;
    else if (char === '{')
      closing[index] = matching[index] === -1 ? -1 : closing[matching[index]!]!;
    else closing[index] = closing[index + 1]!;
  }
  return closing;
}

/** `parseClozeAt` with the closing positions of the text at hand. */
function deletionAt(text: string, position: number, closing: Int32Array): ClozeDeletion | null {
  if (!text.startsWith('{{c', position)) return null;
  let cursor = position + 3;
  const digitsStart = cursor;
  while (isDigit(text[cursor])) cursor++;
  if (cursor === digitsStart) return null;
  const number = Number(text.slice(digitsStart, cursor));
  if (number < 1 || !Number.isSafeInteger(number)) return null;
  if (!text.startsWith('::', cursor)) return null;
  const answerStart = cursor + 2;
  const close = closing[answerStart] ?? -1;
  if (close === -1) return null;
  // The hint separator: the first "::" at depth 0 before the close.
  let depth = 0;
  let separator: number | null = null;
  for (cursor = answerStart; cursor < close && separator === null; cursor++) {
    const char = text[cursor];
    if (depth === 0 && text.startsWith('::', cursor)) separator = cursor;
    else if (char === '{') depth++;
    else if (char === '}' && depth > 0) depth--;
  }
  return {
    number,
    answer: text.slice(answerStart, separator ?? close),
    hint: separator === null ? null : text.slice(separator + 2, close),
    start: position,
    end: close + 2,
  };
}

/** Every deletion, left to right; an unterminated one stays text, so one inside it is found. */
export function parseClozes(text: string): ClozeDeletion[] {
  const deletions: ClozeDeletion[] = [];
  if (!text.includes('{{c')) return deletions;
  const closing = closingPositions(text);
  let position = 0;
  while (position < text.length) {
    const deletion = deletionAt(text, position, closing);
    if (deletion) {
      deletions.push(deletion);
      position = deletion.end;
    } else {
      position++;
    }
  }
  return deletions;
}

/** The distinct numbers of deletions with a non-blank answer, in order of first appearance. */
export function clozeNumbers(text: string): number[] {
  const numbers: number[] = [];
  for (const deletion of parseClozes(text)) {
    if (deletion.answer.trim() !== '' && !numbers.includes(deletion.number)) {
      numbers.push(deletion.number);
    }
  }
  return numbers;
}

export function nextClozeNumber(text: string): number {
  const numbers = clozeNumbers(text);
  return numbers.length === 0 ? 1 : Math.max(...numbers) + 1;
}

/** The editor's completeness rule: text, at least one deletion, and no blank answer. */
export function isValidClozeText(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed === '') return false;
  const deletions = parseClozes(trimmed);
  return deletions.length > 0 && deletions.every((deletion) => deletion.answer.trim() !== '');
}

function placeholder(hint: string | null): string {
  const shown = hint?.trim() ?? '';
  return shown === '' ? CLOZE_PLACEHOLDER : `\`[${shown}]\``;
}

/**
 * The text with every deletion replaced by its answer as written, except, on the question side
 * (`reveal` false), those of `number`, which become an inline-code placeholder.
 */
export function renderCloze(text: string, number: number, reveal: boolean): string {
  let rendered = '';
  let copied = 0;
  for (const deletion of parseClozes(text)) {
    rendered += text.slice(copied, deletion.start);
    rendered += reveal || deletion.number !== number ? deletion.answer : placeholder(deletion.hint);
    copied = deletion.end;
  }
  return rendered + text.slice(copied);
}

export function clozeAnswers(text: string, number: number): string[] {
  return parseClozes(text)
    .filter((deletion) => deletion.number === number)
    .map((deletion) => deletion.answer.trim())
    .filter((answer) => answer !== '');
}

export function buildClozeVariants(text: string): ClozeVariant[] {
  const trimmed = text.trim();
  return clozeNumbers(trimmed).map((number) => ({
    number,
    templateKey: clozeTemplateKey(number),
    front: renderCloze(trimmed, number, false),
    back: renderCloze(trimmed, number, true),
    answers: clozeAnswers(trimmed, number),
  }));
}

/** Content and card variants (fresh card ids) of a cloze note; throws without a card. */
export function prepareClozeNote(text: string): {
  content: ClozeContent;
  variants: ClozeVariantInput[];
} {
  const variants = buildClozeVariants(text).map(({ templateKey, front, back }) => ({
    cardId: newId(),
    templateKey,
    front,
    back,
  }));
  if (variants.length === 0) throw new Error(CLOZE_NEEDS_DELETION);
  return { content: { text: text.trim() }, variants };
}

const CLOZE_KEY = /^cloze:c([1-9][0-9]*)$/;

/** N of a key that is exactly "cloze:c<N>" (no leading zero), else null. */
export function parseClozeTemplateKey(key: string): number | null {
  const match = CLOZE_KEY.exec(key);
  if (!match) return null;
  const number = Number(match[1]);
  return Number.isSafeInteger(number) ? number : null;
}

/** The stored text, or the fallback (callers pass the card back) for anything else. */
export function readClozeText(content: unknown, fallback: string): string {
  return isRecord(content) && typeof content.text === 'string' ? content.text : fallback;
}

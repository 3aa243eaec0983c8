// Multiple-choice content: a prompt with options, one correct (single mode) or several.
import { isRecord, parseJsonText, textOr } from './noteTypes';

export interface MultipleChoiceOption {
  id: string;
  text: string;
  correct: boolean;
}

export interface MultipleChoiceContent {
  prompt: string;
  options: MultipleChoiceOption[];
  explanation: string;
  /** False: exactly one option is correct. */
  allowMultiple: boolean;
}

export const DEFAULT_CHOICE_IDS = Object.freeze([
  'option-a',
  'option-b',
  'option-c',
  'option-d',
] as const);

export const MULTIPLE_CHOICE_INCOMPLETE = 'Multiple Choice is incomplete.';

/** Joins the correct options' texts into the card back. */
export const CHOICE_BACK_SEPARATOR = ' | ';

/** A new record on every call, so that no editor shares its options with another. */
export function defaultMultipleChoice(): MultipleChoiceContent {
  return {
    prompt: '',
    options: DEFAULT_CHOICE_IDS.map((id) => ({ id, text: '', correct: false })),
    explanation: '',
    allowMultiple: false,
  };
}

/** An option from a stored entry at 0-based `index`; null for an entry that is no object. */
export function normalizeChoiceOption(entry: unknown, index: number): MultipleChoiceOption | null {
  if (!isRecord(entry)) return null;
  const id =
    typeof entry.id === 'string' && entry.id.trim() !== '' ? entry.id : `option-${index + 1}`;
  return { id, text: textOr(entry.text, ''), correct: entry.correct === true };
}

/** A record with defaults from any value; fewer than two options give the four empty ones. */
export function normalizeMultipleChoice(
  value: unknown,
  fallbackPrompt = '',
): MultipleChoiceContent {
  if (!isRecord(value)) return { ...defaultMultipleChoice(), prompt: fallbackPrompt };
  const stored = Array.isArray(value.options)
    ? value.options
        .map(normalizeChoiceOption)
        .filter((option): option is MultipleChoiceOption => option !== null)
    : [];
  return {
    prompt: textOr(value.prompt, fallbackPrompt),
    options: stored.length >= 2 ? stored : defaultMultipleChoice().options,
    explanation: textOr(value.explanation, ''),
    allowMultiple: value.allowMultiple === true,
  };
}

export function parseMultipleChoice(jsonText: string): MultipleChoiceContent {
  const parsed = parseJsonText(jsonText);
  return parsed === undefined ? defaultMultipleChoice() : normalizeMultipleChoice(parsed);
}

export function serializeMultipleChoice(value: unknown): string {
  return JSON.stringify(normalizeMultipleChoice(value));
}

export function correctOptions(content: MultipleChoiceContent): MultipleChoiceOption[] {
  return content.options.filter((option) => option.correct);
}

/** The completeness rule of the editor and of what is stored. */
export function isValidMultipleChoice(content: MultipleChoiceContent): boolean {
  const correct = correctOptions(content).length;
  return (
    content.prompt.trim() !== '' &&
    content.options.every((option) => option.text.trim() !== '') &&
    content.options.length >= 2 &&
    correct >= 1 &&
    correct < content.options.length &&
    (content.allowMultiple || correct === 1)
  );
}

/** True when exactly the correct options are selected; selecting nothing is never correct. */
export function isMultipleChoiceAnswerCorrect(
  content: MultipleChoiceContent,
  selectedIds: Iterable<string>,
): boolean {
  const selected = new Set(selectedIds);
  const correct = new Set(correctOptions(content).map((option) => option.id));
  if (selected.size === 0 || selected.size !== correct.size) return false;
  return [...selected].every((id) => correct.has(id));
}

/** The record to store: normalised, texts trimmed, ids and flags kept; throws if incomplete. */
export function finalizeMultipleChoice(value: unknown): MultipleChoiceContent {
  const normalized = normalizeMultipleChoice(value);
  const content: MultipleChoiceContent = {
    prompt: normalized.prompt.trim(),
    options: normalized.options.map((option) => ({ ...option, text: option.text.trim() })),
    explanation: normalized.explanation.trim(),
    allowMultiple: normalized.allowMultiple,
  };
  if (!isValidMultipleChoice(content)) throw new Error(MULTIPLE_CHOICE_INCOMPLETE);
  return content;
}

export function multipleChoiceBack(content: MultipleChoiceContent): string {
  return correctOptions(content)
    .map((option) => option.text)
    .join(CHOICE_BACK_SEPARATOR);
}

// The edits of the multiple-choice editor, each a new content record.
import type { MultipleChoiceContent, MultipleChoiceOption } from '../multipleChoice';
import { newId } from '../noteTypes';

export const MIN_CHOICE_OPTIONS = 2;
export const MAX_CHOICE_OPTIONS = 8;

export function newChoiceOption(): MultipleChoiceOption {
  return { id: newId(), text: '', correct: false };
}

/** "A" for the first option, then the following capital letters. */
export function optionLetter(position: number): string {
  return String.fromCharCode(65 + position);
}

export function setOptionText(
  content: MultipleChoiceContent,
  id: string,
  text: string,
): MultipleChoiceContent {
  return {
    ...content,
    options: content.options.map((option) => (option.id === id ? { ...option, text } : option)),
  };
}

/** Multiple mode flips the flag; single mode makes the option the only correct one. */
export function toggleCorrect(content: MultipleChoiceContent, id: string): MultipleChoiceContent {
  return {
    ...content,
    options: content.options.map((option) => {
      if (content.allowMultiple)
        return option.id === id ? { ...option, correct: !option.correct } : option;
      return { ...option, correct: option.id === id };
    }),
  };
}

/** Single mode keeps only the first correct option correct. */
export function setAllowMultiple(
  content: MultipleChoiceContent,
  allowMultiple: boolean,
): MultipleChoiceContent {
  if (allowMultiple) return { ...content, allowMultiple };
  const firstCorrect = content.options.find((option) => option.correct)?.id;
  return {
    ...content,
    allowMultiple,
    options: content.options.map((option) => ({ ...option, correct: option.id === firstCorrect })),
  };
}

export function addOption(content: MultipleChoiceContent): MultipleChoiceContent {
  if (content.options.length >= MAX_CHOICE_OPTIONS) return content;
  return { ...content, options: [...content.options, newChoiceOption()] };
}

export function removeOption(content: MultipleChoiceContent, id: string): MultipleChoiceContent {
  if (content.options.length <= MIN_CHOICE_OPTIONS) return content;
  return { ...content, options: content.options.filter((option) => option.id !== id) };
}

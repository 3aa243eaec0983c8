// What a switch of the note type does to a draft: the texts move between the text types as
// they are; a structured type (multiple choice, image occlusion) is seeded from the texts, and
// a structured draft gives its readable text — never its JSON — to the type it turns into.
// Whatever the new type cannot hold marks the switch as lossy, so the form can offer to undo it.
import {
  defaultOcclusionContent,
  parseOcclusionContent,
  serializeOcclusionContent,
} from '../imageOcclusion';
import {
  correctOptions,
  defaultMultipleChoice,
  parseMultipleChoice,
  serializeMultipleChoice,
  type MultipleChoiceOption,
} from '../multipleChoice';
import { assertNever } from '../noteTypes';
import { draftForm, hasImageSides } from './editorDraft';

/** The part of a draft a type switch touches. */
export interface SwitchableDraft {
  type: string;
  front: string;
  back: string;
  frontFiles: readonly File[];
  backFiles: readonly File[];
}

/** A draft's content as plain text: what it asks, what it answers, and what else it holds. */
interface ReadableDraft {
  question: string;
  answer: string;
  rest: string[];
}

const nonBlank = (text: string) => text.trim() !== '';

function readableDraft(type: string, front: string, back: string): ReadableDraft {
  const form = draftForm(type);
  switch (form) {
    case 'choices': {
      const content = parseMultipleChoice(front);
      return {
        question: content.prompt,
        answer: correctOptions(content)
          .map((option) => option.text)
          .filter(nonBlank)
          .join('\n'),
        rest: [
          ...content.options.filter((option) => !option.correct).map((option) => option.text),
          content.explanation,
        ],
      };
    }
    case 'occlusion': {
      const content = parseOcclusionContent(front);
      return {
        question: content.prompt,
        answer: content.masks
          .map((mask) => mask.label)
          .filter(nonBlank)
          .join('\n'),
        rest: content.masks.map((mask) => mask.hint ?? ''),
      };
    }
    case 'cloze':
      return { question: front, answer: '', rest: [] };
    case 'sides':
      return { question: front, answer: back, rest: [] };
    default:
      return assertNever(form);
  }
}

/** Every non-blank piece of text a draft holds, each answer line on its own. */
function pieces(type: string, front: string, back: string): string[] {
  const { question, answer, rest } = readableDraft(type, front, back);
  return [question, ...answer.split('\n'), ...rest].map((text) => text.trim()).filter(nonBlank);
}

/** Whether the draft holds any text of its own (a type's empty default content holds none). */
export function hasDraftText(type: string, front: string, back: string): boolean {
  return pieces(type, front, back).length > 0;
}

/** The answer's lines as the options of a new multiple-choice content, all of them correct. */
function seededChoices(answer: string): { options: MultipleChoiceOption[]; multiple: boolean } {
  const defaults = defaultMultipleChoice().options;
  const answers = answer.split('\n').filter(nonBlank);
  const options = answers.map((text, index) => ({
    id: defaults[index]?.id ?? `option-${index + 1}`,
    text,
    correct: true,
  }));
  for (let index = options.length; index < defaults.length; index++) options.push(defaults[index]);
  return { options, multiple: answers.length > 1 };
}

function textsFor(from: string, to: string, front: string, back: string) {
  const { question, answer } = readableDraft(from, front, back);
  const form = draftForm(to);
  switch (form) {
    case 'cloze':
      return { front: question, back: question };
    case 'choices': {
      const { options, multiple } = seededChoices(answer);
      const json = serializeMultipleChoice({
        ...defaultMultipleChoice(),
        prompt: question,
        options,
        allowMultiple: multiple,
      });
      return { front: json, back: json };
    }
    case 'occlusion': {
      const json = serializeOcclusionContent({ ...defaultOcclusionContent(), prompt: question });
      return { front: json, back: json };
    }
    case 'sides': {
      // Between the text types, and from a cloze text, both texts stay as they are.
      const fromForm = draftForm(from);
      if (fromForm === 'sides' || fromForm === 'cloze') return { front, back };
      return { front: question, back: answer };
    }
    default:
      return assertNever(form);
  }
}

/**
 * The picked images the new type keeps: both sides between basic and typed recall, and the
 * question's last image as the occlusion image and back again.
 */
function filesFor(from: string, to: string, draft: SwitchableDraft) {
  if (hasImageSides(to) && hasImageSides(from)) {
    return { frontFiles: [...draft.frontFiles], backFiles: [...draft.backFiles] };
  }
  if (hasImageSides(to) && draftForm(from) === 'occlusion') {
    return { frontFiles: draft.frontFiles.slice(-1), backFiles: [] };
  }
  if (draftForm(to) === 'occlusion' && hasImageSides(from)) {
    return { frontFiles: draft.frontFiles.slice(-1), backFiles: [] };
  }
  return { frontFiles: [], backFiles: [] };
}

/**
 * The draft after a switch to `to`, and whether it lost anything: a piece of text the new
 * draft no longer shows, or a picked image it no longer holds.
 */
export function switchDraft(
  draft: SwitchableDraft,
  to: string,
): { draft: SwitchableDraft; lossy: boolean } {
  const texts = textsFor(draft.type, to, draft.front, draft.back);
  const files = filesFor(draft.type, to, draft);
  const next: SwitchableDraft = { type: to, ...texts, ...files };
  const kept = pieces(to, next.front, next.back).join('\n');
  const lostText = pieces(draft.type, draft.front, draft.back).some(
    (piece) => !kept.includes(piece),
  );
  const lostFiles =
    next.frontFiles.length + next.backFiles.length <
    draft.frontFiles.length + draft.backFiles.length;
  return { draft: next, lossy: lostText || lostFiles };
}

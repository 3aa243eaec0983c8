// Comparing a typed answer with the expected and accepted ones.
import type { TypedRecallSpec } from '../typedRecall';

/**
 * The comparison form: compatibility forms folded (a full-width letter or a ligature reads as
 * its plain letters), trimmed, white space collapsed, and lower-cased unless case counts.
 */
export function normalizeTypedAnswer(text: string, caseSensitive: boolean): string {
  const folded = text.normalize('NFKC').trim().replace(/\s+/g, ' ');
  return caseSensitive ? folded : folded.toLowerCase();
}

/** An empty answer is never correct; the accepted answers count as much as the expected one. */
export function isTypedAnswerCorrect(typed: string, spec: TypedRecallSpec): boolean {
  const form = normalizeTypedAnswer(typed, spec.caseSensitive);
  if (form === '') return false;
  const answers: unknown[] = [spec.expectedAnswer, ...spec.acceptedAnswers];
  return answers.some(
    (answer) =>
      typeof answer === 'string' && normalizeTypedAnswer(answer, spec.caseSensitive) === form,
  );
}

// Typed-recall content: the learner types the answer, which is compared with the expected answer
// and any further accepted ones.
import { trimWhiteSpace } from '@/data/whiteSpace';
import { isRecord } from './noteTypes';

export interface TypedRecallContent {
  prompt: string;
  expectedAnswer: string;
  acceptedAnswers: string[];
  caseSensitive: boolean;
}

export type TypedRecallInput = TypedRecallContent;

/** What the answer check needs. */
export interface TypedRecallSpec {
  expectedAnswer: string;
  acceptedAnswers: string[];
  caseSensitive: boolean;
}

/** Trimmed, blank entries dropped, each text once (case counts), first occurrence kept. */
export function uniqueTrimmed(values: readonly string[]): string[] {
  const kept: string[] = [];
  for (const value of values) {
    const trimmed = trimWhiteSpace(value);
    if (trimmed !== '' && !kept.includes(trimmed)) kept.push(trimmed);
  }
  return kept;
}

/** The record to store; a blank prompt or answer is the editor's to refuse, not this one's. */
export function normalizeTypedRecall(input: TypedRecallInput): TypedRecallContent {
  return {
    prompt: trimWhiteSpace(input.prompt),
    expectedAnswer: trimWhiteSpace(input.expectedAnswer),
    acceptedAnswers: uniqueTrimmed(input.acceptedAnswers),
    caseSensitive: input.caseSensitive,
  };
}

export function isTypedRecallContent(value: unknown): value is TypedRecallContent {
  return (
    isRecord(value) &&
    typeof value.prompt === 'string' &&
    typeof value.expectedAnswer === 'string' &&
    Array.isArray(value.acceptedAnswers) &&
    typeof value.caseSensitive === 'boolean'
  );
}

/**
 * The check of a complete stored record; anything less falls back wholly to the card back
 * (callers pass it), with no further answers and case ignored.
 */
export function typedRecallSpec(content: unknown, fallbackBack: string): TypedRecallSpec {
  if (!isTypedRecallContent(content)) {
    return { expectedAnswer: fallbackBack, acceptedAnswers: [], caseSensitive: false };
  }
  return {
    expectedAnswer: content.expectedAnswer,
    // A list of the right kind may still hold other values; only texts can be answers.
    acceptedAnswers: content.acceptedAnswers.filter(
      (answer): answer is string => typeof answer === 'string',
    ),
    caseSensitive: content.caseSensitive,
  };
}

// What a screen hands the study session when it starts one: the inputs of `StudySession`.
// The dashboard and the learn page render the session through a `renderStudySession` function
// that the application root gives them, so that they do not depend on the session's module.
import type { ReactNode } from 'react';
import type { DeckSummary } from '@/overview/learningOverview';

export type StudyMode = 'scheduled' | 'practice';

export interface StudySessionRequest {
  /** The session's deck; with several decks, the first chosen one. */
  deck: DeckSummary;
  onBack: () => void;
  initialMode?: StudyMode;
  selectedDeckIds?: string[];
  deckNamesById?: Record<string, string>;
  sessionTitle?: string;
}

export type RenderStudySession = (request: StudySessionRequest) => ReactNode;

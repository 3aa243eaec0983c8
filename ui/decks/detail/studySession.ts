// The study session the deck detail hands its deck to.
export { StudySession } from './PendingStudySession';
export type { StudyMode } from './PendingStudySession';

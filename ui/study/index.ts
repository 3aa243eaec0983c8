// Studying: FSRS-6 scheduling and stored ratings, the review queue, its controls, and the
// session screen that the learning hub and the deck detail mount.
export * from './scheduling';
export * from './timeLabels';
export * from './studyCards';
export * from './rateStudyCard';
export * from './reviewQueue';
export * from './useReviewSession';
export * from './useEnterToReveal';
export * from './RatingButtons';
export * from './PracticeControls';
export * from './OcclusionReviewPanel';
export * from './DeleteCardDialog';
export * from './WaitingScreen';
export * from './SessionScreens';
export * from './CurrentDeckLine';
export * from './StudySession';

// Notes and cards: content of the six note types, the note writes, and the card repository.
export * from './noteTypes';
export * from './cloze';
export * from './imageOcclusion';
export * from './multipleChoice';
export * from './typedRecall';
export * from './reverse';
export * from './noteCalls';
export * from './cardRepository';

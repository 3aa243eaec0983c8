// The note types by the names the collection stores them under (card_notes.type, backups, CSV
// files). The schema steps write the CHECK on card_notes.type from this list, and the cards'
// registry (cards/noteTypes.ts) is keyed by it; the backend's table
// (src/card_persistence/note_types.h) names the same types, which a C++ test holds.

export const CARD_TYPES = Object.freeze([
  'basic',
  'typed-recall',
  'cloze',
  'image-occlusion',
  'reverse',
  'multiple-choice',
] as const);

export type NoteType = (typeof CARD_TYPES)[number];

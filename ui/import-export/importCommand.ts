// The import's one backend call: the new subject areas and decks and every card's note, written
// by `import_card_rows` in one transaction, so an import is all or nothing.
import { basicNote, typedRecallNote } from '@/cards/noteCalls';
import { newId } from '@/cards/noteTypes';
import { writeToCollection } from '@/data/collectionWrites';
import { invoke } from '@/platform/core';
import type { ImportRecord } from './importText';

export interface ImportAreaRow {
  id: string;
  name: string;
  sortOrder: number;
}

export interface ImportDeckRow {
  id: string;
  name: string;
  description: string;
  subjectAreaId: string | null;
  sortOrder: number;
}

/** One single-card note, as `create_single_card_note` takes it. */
export interface ImportNoteRow {
  cardId: string;
  noteId: string;
  deckId: string;
  cardType: string;
  templateKey: string;
  contentJson: string;
  front: string;
  back: string;
}

export interface ImportBatch {
  areas: ImportAreaRow[];
  decks: ImportDeckRow[];
  notes: ImportNoteRow[];
}

export interface ImportBatchResult {
  importedCards: number;
  createdDecks: number;
  createdAreas: number;
}

/** The note of a record, built as the note editors build a basic or typed-recall note. */
export function importNoteRow(deckId: string, record: ImportRecord): ImportNoteRow {
  const note =
    record.type === 'typed-recall'
      ? typedRecallNote({
          prompt: record.front,
          expectedAnswer: record.back,
          acceptedAnswers: record.acceptedAnswers,
          caseSensitive: record.caseSensitive,
        })
      : basicNote(record.front, record.back);
  return {
    cardId: newId(),
    noteId: newId(),
    deckId,
    cardType: note.type,
    templateKey: note.templateKey,
    contentJson: note.contentJson,
    front: note.front,
    back: note.back,
  };
}

/** A refused batch rejects with the backend's German text and has written nothing. */
export function importCardRows(batch: ImportBatch): Promise<ImportBatchResult> {
  return writeToCollection((databasePath) =>
    invoke<ImportBatchResult>('import_card_rows', {
      databasePath,
      ...batch,
      createdAt: new Date().toISOString(),
    }),
  );
}

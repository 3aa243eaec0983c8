// The cards of a study session, read from one or several decks with their display fields and
// their parsed FSRS state.
import { isDueBy } from '@/data/reviewFigures';
import {
  buildNoteCards,
  loadDeckCardMedia,
  type CardMedia,
  type DeckCardRow,
  type NoteCard,
} from '@/cards/cardRepository';
import { getDatabase } from '@/data/database';
import { readFsrsState } from './fsrsState';
import type { FsrsCard } from './scheduling';

/** One card of a session: the display fields of a deck's card list and its schedule. */
export interface StudyCard extends Omit<NoteCard, 'createdAt'> {
  fsrsCard: FsrsCard;
}

export interface StudyCardRow extends DeckCardRow {
  fsrs_state: string | null;
}

/** Decks loaded at the same time. */
const DECK_BATCH = 6;

/**
 * The cards of the decks in the order of the ids (a repeated id counts once), each deck's list
 * sorted by due time; with `dueOnly`, only the cards due at the time their deck was read.
 */
export async function loadStudyCards(
  deckIds: readonly string[],
  dueOnly: boolean,
): Promise<StudyCard[]> {
  const ids = [...new Set(deckIds)];
  const cards: StudyCard[] = [];
  for (let start = 0; start < ids.length; start += DECK_BATCH) {
    const batch = ids.slice(start, start + DECK_BATCH);
    const lists = await Promise.all(batch.map((id) => loadDeckStudyCards(id, dueOnly)));
    for (const list of lists) cards.push(...list);
  }
  return cards;
}

export async function loadDeckStudyCards(deckId: string, dueOnly: boolean): Promise<StudyCard[]> {
  const [rows, media] = await Promise.all([loadStudyCardRows(deckId), loadDeckCardMedia(deckId)]);
  const now = new Date();
  const cards = buildStudyCards(deckId, rows, media, now);
  const kept = dueOnly ? cards.filter((card) => isDueBy(card.fsrsCard.due, now)) : cards;
  // Array sort is stable: equal due times keep the creation order.
  return kept.sort((a, b) => a.fsrsCard.due.getTime() - b.fsrsCard.due.getTime());
}

async function loadStudyCardRows(deckId: string): Promise<StudyCardRow[]> {
  const db = await getDatabase();
  return db.select<StudyCardRow[]>(
    `SELECT c.id, c.front, c.back, c.created_at, c.note_id, c.template_key,
            n.type AS note_type, n.content_json, c.fsrs_state
     FROM cards c LEFT JOIN card_notes n ON n.id = c.note_id
     WHERE c.deck_id = ?
     ORDER BY c.created_at ASC`,
    [deckId],
  );
}

/**
 * The deck's rows in their order; a card without state is new and due at `now`, and so is a
 * card whose state cannot be read as a schedule (one line in the console names them).
 */
export function buildStudyCards(
  deckId: string,
  rows: readonly StudyCardRow[],
  media: readonly CardMedia[],
  now: Date,
): StudyCard[] {
  const noteCards = buildNoteCards(deckId, rows, media);
  const mended: string[] = [];
  const cards = noteCards.map(({ createdAt: _createdAt, ...card }, index) => {
    const reading = readFsrsState(rows[index]?.fsrs_state, now);
    if (reading.verdict === 'repaired' || reading.verdict === 'reset') {
      mended.push(`${card.id} (${reading.verdict}: ${reading.problems.join(', ')})`);
    }
    return { ...card, fsrsCard: reading.card };
  });
  if (mended.length > 0) {
    console.warn('[KORVAN Dedod] Stored FSRS states were read with repairs:', mended.join('; '));
  }
  return cards;
}

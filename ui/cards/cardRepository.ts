// The page's access to cards and their notes outside the note commands: a deck's card list with
// note content and images, images of a card side, deleting and moving cards, and the editor's
// create and update requests, dispatched by note type. Statements run on the page's connection
// with bound parameters.
import { getDatabase } from '@/data/database';
import { removeMediaFile, saveCardImage } from '@/data/imageFiles';
import { runTransactionScript, scriptValue } from '@/data/transactionScript';
import { parseMultipleChoice } from './multipleChoice';
import {
  createBasicCard,
  createClozeNote,
  createImageOcclusionNote,
  createMultipleChoiceNote,
  createReverseNote,
  createTypedRecallNote,
  updateBasicCard,
  updateClozeNote,
  updateImageOcclusionNote,
  updateMultipleChoiceNote,
  updateReverseNote,
  updateTypedRecallNote,
  type CardMediaInput,
  type SingleCardRecord,
} from './noteCalls';
import {
  assertNever,
  DEFAULT_CARD_TYPE,
  isNoteType,
  isRecord,
  newId,
  type NoteType,
} from './noteTypes';
import { normalizeTypedRecall } from './typedRecall';

export type CardSide = 'front' | 'back';

/** One image of one card side (a `card_media` row). */
export interface CardMedia {
  id: string;
  cardId: string;
  side: CardSide;
  /** Relative to the storage root, in the folder "media". */
  relativePath: string;
  mimeType: string;
  originalName: string;
  sortOrder: number;
}

/** One card of a deck's card list and of the card editor. */
export interface NoteCard {
  id: string;
  deckId: string;
  noteId: string | null;
  /** "basic" for a card without a (known) note. */
  type: NoteType;
  templateKey: string;
  /** Parsed, not normalised: any JSON value, or null. */
  noteContent: unknown;
  front: string;
  back: string;
  createdAt: string;
  frontMedia: readonly CardMedia[];
  backMedia: readonly CardMedia[];
}

/** A card of one deck's list; the deck is the one the list was read for. */
export interface DeckCardRow {
  id: string;
  front: string;
  back: string;
  created_at: string;
  note_id: string | null;
  template_key: string | null;
  note_type: string | null;
  content_json: string | null;
}

interface CardMediaRow {
  id: string;
  card_id: string;
  side: CardSide;
  relative_path: string;
  mime_type: string;
  original_name: string;
  sort_order: number | string;
}

const MEDIA_COLUMNS =
  'm.id, m.card_id, m.side, m.relative_path, m.mime_type, m.original_name, m.sort_order';

function mapCardMedia(row: CardMediaRow): CardMedia {
  return {
    id: row.id,
    cardId: row.card_id,
    side: row.side,
    relativePath: row.relative_path,
    mimeType: row.mime_type,
    originalName: row.original_name,
    sortOrder: Number(row.sort_order),
  };
}

/** A side without images: one empty list for all, as most sides of a large deck have none. */
const NO_MEDIA: readonly CardMedia[] = Object.freeze([]);

/** Never throws: text that does not parse is logged and reads as null. */
export function parseNoteContent(text: string | null | undefined): unknown {
  if (text === null || text === undefined || text === '') return null;
  try {
    return JSON.parse(text) as unknown;
  } catch (error) {
    console.error('[KORVAN Dedod] Card-Note-Inhalt konnte nicht gelesen werden:', error);
    return null;
  }
}

export async function loadDeckCards(deckId: string): Promise<NoteCard[]> {
  const [rows, media] = await Promise.all([loadDeckCardRows(deckId), loadDeckCardMedia(deckId)]);
  return buildNoteCards(deckId, rows, media);
}

/**
 * The deck's cards as its card list holds them: those of `loadDeckCards`, but without the content
 * of basic notes (null). It repeats the card's two sides, which are all the list, its previews and
 * the editor read of a basic note, and a deck of thousands would parse it thousands of times.
 */
export async function loadDeckCardList(deckId: string): Promise<NoteCard[]> {
  const [rows, media] = await Promise.all([
    loadDeckCardRows(deckId, { basicContent: false }),
    loadDeckCardMedia(deckId),
  ]);
  return buildNoteCards(deckId, rows, media);
}

/**
 * In ascending `created_at`. The rows come in the order the cards were stored, nearly always the
 * order they were created in, and are sorted here only when they are not: the query would sort
 * every row with all its columns. The deck id is not read back: a deck of thousands of cards
 * would carry it thousands of times.
 */
export async function loadDeckCardRows(
  deckId: string,
  { basicContent = true }: { basicContent?: boolean } = {},
): Promise<DeckCardRow[]> {
  const content = basicContent
    ? 'n.content_json'
    : "CASE WHEN n.type = 'basic' THEN NULL ELSE n.content_json END";
  const db = await getDatabase();
  const rows = await db.select<DeckCardRow[]>(
    `SELECT c.id, c.front, c.back, c.created_at, c.note_id, c.template_key,
            n.type AS note_type, ${content} AS content_json
     FROM cards c LEFT JOIN card_notes n ON n.id = c.note_id
     WHERE c.deck_id = ?`,
    [deckId],
  );
  return oldestFirst(rows);
}

/** Sorted in place by `created_at` (ISO texts), stably, unless they already are. */
function oldestFirst(rows: DeckCardRow[]): DeckCardRow[] {
  for (let index = 1; index < rows.length; index += 1) {
    if (rows[index - 1].created_at > rows[index].created_at) {
      return rows.sort((a, b) =>
        a.created_at < b.created_at ? -1 : a.created_at > b.created_at ? 1 : 0,
      );
    }
  }
  return rows;
}

export async function loadDeckCardMedia(deckId: string): Promise<CardMedia[]> {
  const db = await getDatabase();
  const rows = await db.select<CardMediaRow[]>(
    `SELECT ${MEDIA_COLUMNS}
     FROM card_media m INNER JOIN cards c ON c.id = m.card_id
     WHERE c.deck_id = ?
     ORDER BY m.card_id, m.side, m.sort_order`,
    [deckId],
  );
  return rows.map(mapCardMedia);
}

export async function loadCardMedia(cardId: string): Promise<CardMedia[]> {
  const db = await getDatabase();
  const rows = await db.select<CardMediaRow[]>(
    `SELECT ${MEDIA_COLUMNS} FROM card_media m WHERE m.card_id = ? ORDER BY m.side, m.sort_order`,
    [cardId],
  );
  return rows.map(mapCardMedia);
}

/** Each card's images per side, in the order received. */
export function groupCardMedia(
  media: readonly CardMedia[],
): Map<string, { front: CardMedia[]; back: CardMedia[] }> {
  const groups = new Map<string, { front: CardMedia[]; back: CardMedia[] }>();
  for (const item of media) {
    let group = groups.get(item.cardId);
    if (!group) {
      group = { front: [], back: [] };
      groups.set(item.cardId, group);
    }
    group[item.side].push(item);
  }
  return groups;
}

/** The cards of the deck `deckId` from its rows and images. */
export function buildNoteCards(
  deckId: string,
  rows: readonly DeckCardRow[],
  media: readonly CardMedia[],
): NoteCard[] {
  const groups = groupCardMedia(media);
  // The cards of a note mostly follow each other (they share their creation time): they share
  // its content, parsed once. Text that does not parse is reported for each card.
  let lastRow: DeckCardRow | null = null;
  let lastContent: unknown = null;
  return rows.map((row) => {
    // A missing note or one of an unknown type reads as a basic card without content.
    const known = isNoteType(row.note_type);
    let noteContent: unknown = null;
    if (known) {
      const sameNote =
        lastContent !== null &&
        lastRow?.note_id === row.note_id &&
        lastRow.content_json === row.content_json;
      noteContent = sameNote ? lastContent : parseNoteContent(row.content_json);
      lastRow = row;
      lastContent = noteContent;
    }
    const group = groups.get(row.id);
    return {
      id: row.id,
      deckId,
      noteId: row.note_id,
      type: known ? (row.note_type as NoteType) : DEFAULT_CARD_TYPE,
      templateKey: row.template_key ?? 'basic',
      noteContent,
      front: row.front,
      back: row.back,
      createdAt: row.created_at,
      frontMedia: group?.front ?? NO_MEDIA,
      backMedia: group?.back ?? NO_MEDIA,
    };
  });
}

/** A card answered by a note command, without images. */
export function toNoteCard(
  record: SingleCardRecord,
  type: NoteType,
  templateKey: string,
  noteContent: unknown,
): NoteCard {
  return {
    id: record.id,
    deckId: record.deckId,
    noteId: record.noteId,
    type,
    templateKey,
    noteContent,
    front: record.front,
    back: record.back,
    createdAt: record.createdAt,
    frontMedia: NO_MEDIA,
    backMedia: NO_MEDIA,
  };
}

// ---- images of a card side

/**
 * Stores the image and appends it to the side. Two additions to one side must not run at the
 * same time: the order number is read and used in two statements.
 */
export async function addCardMedia(cardId: string, side: CardSide, file: File): Promise<CardMedia> {
  const stored = await saveCardImage(file);
  try {
    const db = await getDatabase();
    const [last] = await db.select<Array<{ last_order: number | string | null }>>(
      'SELECT MAX(sort_order) AS last_order FROM card_media WHERE card_id = ? AND side = ?',
      [cardId, side],
    );
    const lastOrder = last?.last_order ?? null;
    const media: CardMedia = {
      id: newId(),
      cardId,
      side,
      relativePath: stored.relativePath,
      mimeType: stored.mimeType,
      originalName: file.name,
      sortOrder: lastOrder === null ? 0 : Number(lastOrder) + 1,
    };
    await db.execute(
      `INSERT INTO card_media
         (id, card_id, side, relative_path, mime_type, original_name, sort_order)
       VALUES (?, ?, ?, ?, ?, ?, ?)`,
      [
        media.id,
        media.cardId,
        media.side,
        media.relativePath,
        media.mimeType,
        media.originalName,
        media.sortOrder,
      ],
    );
    return media;
  } catch (error) {
    await removeMediaFile(stored.relativePath);
    throw error;
  }
}

/** The row first: if it cannot be deleted, the file stays. Gaps in the order numbers stay. */
export async function removeCardMedia(media: CardMedia): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM card_media WHERE id = ?', [media.id]);
  await removeMediaFile(media.relativePath);
}

// ---- deleting and moving

/**
 * Deletes the card (its images and reviews go with it), its note when it was the note's last
 * card, and then their image files. An unknown id deletes nothing. The note of a card deleted
 * from a larger note keeps its content, so its next save brings the card back as a new one.
 */
export async function deleteCard(cardId: string): Promise<void> {
  const db = await getDatabase();
  const media = await loadCardMedia(cardId);
  const [card] = await db.select<Array<{ note_id: string | null; note_cards: number | string }>>(
    `SELECT c.note_id,
            (SELECT COUNT(*) FROM cards s WHERE s.note_id = c.note_id) AS note_cards
     FROM cards c WHERE c.id = ?`,
    [cardId],
  );
  const noteId = card?.note_id ?? null;
  const lastOfNote = noteId !== null && Number(card?.note_cards ?? 0) <= 1;
  const notePaths = lastOfNote
    ? (
        await db.select<Array<{ relative_path: string }>>(
          'SELECT relative_path FROM note_media WHERE note_id = ?',
          [noteId],
        )
      ).map((row) => row.relative_path)
    : [];

  await db.execute('DELETE FROM cards WHERE id = ?', [cardId]);
  if (lastOfNote) await db.execute('DELETE FROM card_notes WHERE id = ?', [noteId]);

  await Promise.all(
    [...media.map((item) => item.relativePath), ...notePaths].map((path) => removeMediaFile(path)),
  );
}

const MOVE_STATEMENTS = [
  `UPDATE cards SET deck_id = ${scriptValue(0)} WHERE id IN (SELECT value FROM json_each(${scriptValue(1)}))`,
  `UPDATE card_notes SET deck_id = ${scriptValue(0)}
    WHERE id IN (SELECT note_id FROM cards WHERE id IN (SELECT value FROM json_each(${scriptValue(1)})))`,
];

/**
 * Moves the cards and their notes to the target deck, all or nothing: a note and its cards must
 * share a deck, or deleting the note's deck would take the moved cards with it. Callers pass
 * every card of each note they move. Times, schedules and reviews stay as they are.
 */
export async function moveCards(cardIds: readonly string[], targetDeckId: string): Promise<void> {
  const ids = [...new Set(cardIds)];
  if (ids.length === 0) return;
  await runTransactionScript(await getDatabase(), MOVE_STATEMENTS, [targetDeckId, ids]);
}

// ---- the card editor's requests

export interface CardOfTypeOptions {
  /** The note type; default "basic", and a text that names no note type is written as basic. */
  type?: string;
  /** The chosen image of an image-occlusion note, if any. */
  imageFile?: File | null;
  /** Images already in the media folder, written onto the card with the note (other types). */
  cardMedia?: readonly CardMediaInput[];
}

const requestedType = (options: CardOfTypeOptions): NoteType =>
  isNoteType(options.type) ? options.type : DEFAULT_CARD_TYPE;

/** The editor's two draft texts as a new note of the requested type; its new cards. */
export async function createCardOfType(
  deckId: string,
  front: string,
  back: string,
  options: CardOfTypeOptions = {},
): Promise<NoteCard[]> {
  const type = requestedType(options);
  switch (type) {
    case 'cloze': {
      const { records, content } = await createClozeNote(deckId, front, options.cardMedia);
      return records.map((record) => toNoteCard(record, 'cloze', record.templateKey, content));
    }
    case 'image-occlusion': {
      const { records, content } = await createImageOcclusionNote(
        deckId,
        front,
        options.imageFile ?? null,
      );
      return records.map((record) =>
        toNoteCard(record, 'image-occlusion', record.templateKey, content),
      );
    }
    case 'reverse': {
      const { records, content } = await createReverseNote(deckId, front, back, options.cardMedia);
      return records.map((record) => toNoteCard(record, 'reverse', record.templateKey, content));
    }
    case 'multiple-choice': {
      const { record, content } = await createMultipleChoiceNote(
        deckId,
        parseMultipleChoice(front),
        options.cardMedia,
      );
      return [toNoteCard(record, 'multiple-choice', 'multiple-choice', content)];
    }
    case 'typed-recall': {
      const input = {
        prompt: front,
        expectedAnswer: back,
        acceptedAnswers: [],
        caseSensitive: false,
      };
      const record = await createTypedRecallNote(deckId, input, options.cardMedia);
      return [toNoteCard(record, 'typed-recall', 'typed-recall', normalizeTypedRecall(input))];
    }
    case 'basic': {
      const record = await createBasicCard(deckId, front, back, options.cardMedia);
      return [toNoteCard(record, 'basic', 'basic', { front: record.front, back: record.back })];
    }
    default:
      return assertNever(type);
  }
}

/** Accepted answers and case flag that came from elsewhere (the card import) survive an edit. */
export function keptTypedRecallOptions(card: NoteCard | undefined): {
  acceptedAnswers: string[];
  caseSensitive: boolean;
} {
  const content = card?.type === 'typed-recall' ? card.noteContent : null;
  if (!isRecord(content)) return { acceptedAnswers: [], caseSensitive: false };
  const stored = content.acceptedAnswers;
  return {
    acceptedAnswers: Array.isArray(stored)
      ? stored.filter((answer): answer is string => typeof answer === 'string')
      : [],
    caseSensitive: content.caseSensitive === true,
  };
}

/** Rewrites the note of `cardId` from the editor's two draft texts. */
export async function updateCardOfType(
  cards: readonly NoteCard[],
  cardId: string,
  front: string,
  back: string,
  options: CardOfTypeOptions = {},
): Promise<void> {
  const type = requestedType(options);
  switch (type) {
    case 'cloze':
      return updateClozeNote(cardId, front, options.cardMedia);
    case 'image-occlusion':
      return updateImageOcclusionNote(cardId, front, options.imageFile ?? null);
    case 'reverse':
      return updateReverseNote(cardId, front, back, options.cardMedia);
    case 'multiple-choice':
      return updateMultipleChoiceNote(cardId, parseMultipleChoice(front), options.cardMedia);
    case 'typed-recall': {
      const kept = keptTypedRecallOptions(cards.find((card) => card.id === cardId));
      return updateTypedRecallNote(
        cardId,
        { prompt: front, expectedAnswer: back, ...kept },
        options.cardMedia,
      );
    }
    case 'basic':
      return updateBasicCard(cardId, front, back, options.cardMedia);
    default:
      return assertNever(type);
  }
}

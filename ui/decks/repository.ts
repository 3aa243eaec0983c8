// Decks and subject areas in the database: queries and writes, deck covers and the deletion
// rules. Statements run one by one on the page's connection, without a transaction.
import { getDatabase } from '@/data/database';
import { removeMediaFile, saveImageFile } from '@/data/imageFiles';
import { DECK_COVER_FOLDER } from '@/data/storageLayout';
import { notifyContentChanged } from '@/data/windowEvents';
import type { CreateDeckInput, Deck, SubjectArea, UpdateDeckInput } from './model';

interface DeckRow {
  id: string;
  name: string;
  description: string;
  created_at: string;
  subject_area_id: string | null;
  sort_order: number | string;
  cover_path: string | null;
  cover_mime_type: string | null;
  cover_original_name: string | null;
  card_count: number | string;
}

interface SubjectAreaRow {
  id: string;
  name: string;
  sort_order: number | string;
  created_at: string;
}

const DECK_NAME_EMPTY = 'Der Deckname darf nicht leer sein.';
const DECK_NOT_FOUND = 'Das Deck wurde nicht gefunden.';
const SUBJECT_AREA_NAME_EMPTY = 'Subject area name must not be empty.';

function mapDeckRow(row: DeckRow): Deck {
  return {
    id: row.id,
    name: row.name,
    description: row.description,
    cardCount: Number(row.card_count),
    createdAt: row.created_at,
    subjectAreaId: row.subject_area_id ?? null,
    sortOrder: Number(row.sort_order),
    coverPath: row.cover_path ?? null,
    coverMimeType: row.cover_mime_type ?? null,
    coverOriginalName: row.cover_original_name ?? null,
  };
}

function mapSubjectAreaRow(row: SubjectAreaRow): SubjectArea {
  return {
    id: row.id,
    name: row.name,
    sortOrder: Number(row.sort_order),
    createdAt: row.created_at,
  };
}

const DECK_COLUMNS =
  'decks.id, decks.name, decks.description, decks.created_at, decks.subject_area_id, ' +
  'decks.sort_order, decks.cover_path, decks.cover_mime_type, decks.cover_original_name';

// Each deck's cards counted through the deck index, one lookup per deck: the rows of a left
// join grouped by the deck's columns (the id is the key), without reading every card.
const DECK_QUERY = `SELECT ${DECK_COLUMNS},
    (SELECT COUNT(*) FROM cards WHERE cards.deck_id = decks.id) AS card_count
  FROM decks`;

const now = (): string => new Date().toISOString();

/** `?, ?, …` for `count` values. */
const placeholders = (count: number): string => Array.from({ length: count }, () => '?').join(', ');

// ---- decks ----

export async function listDecks(): Promise<Deck[]> {
  const db = await getDatabase();
  const rows = await db.select<DeckRow[]>(
    `${DECK_QUERY} ORDER BY decks.sort_order ASC, decks.created_at DESC`,
  );
  return rows.map(mapDeckRow);
}

export async function getDeck(deckId: string): Promise<Deck> {
  const db = await getDatabase();
  const rows = await db.select<DeckRow[]>(`${DECK_QUERY} WHERE decks.id = ?`, [deckId]);
  if (rows.length === 0) throw new Error(DECK_NOT_FOUND);
  return mapDeckRow(rows[0]);
}

/** The position after the last deck of the area (null or "": the decks without area). */
export async function nextDeckSortOrder(subjectAreaId: string | null): Promise<number> {
  const db = await getDatabase();
  const rows = subjectAreaId
    ? await db.select<Array<{ next: number | null }>>(
        'SELECT COALESCE(MAX(sort_order), -1) + 1 AS next FROM decks WHERE subject_area_id = ?',
        [subjectAreaId],
      )
    : await db.select<Array<{ next: number | null }>>(
        'SELECT COALESCE(MAX(sort_order), -1) + 1 AS next FROM decks WHERE subject_area_id IS NULL',
      );
  return Number(rows[0]?.next ?? 0);
}

export async function createDeck(input: CreateDeckInput): Promise<Deck> {
  const name = input.name.trim();
  if (!name) throw new Error(DECK_NAME_EMPTY);
  const subjectAreaId = input.subjectAreaId ?? null;
  const sortOrder = await nextDeckSortOrder(subjectAreaId);
  const deck: Deck = {
    id: crypto.randomUUID(),
    name,
    description: input.description.trim(),
    cardCount: 0,
    createdAt: now(),
    subjectAreaId,
    sortOrder,
    coverPath: null,
    coverMimeType: null,
    coverOriginalName: null,
  };
  const db = await getDatabase();
  await db.execute(
    `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order)
     VALUES (?, ?, ?, ?, ?, ?)`,
    [deck.id, deck.name, deck.description, deck.createdAt, deck.subjectAreaId, deck.sortOrder],
  );
  return deck;
}

export async function updateDeck(deckId: string, input: UpdateDeckInput): Promise<void> {
  const name = input.name.trim();
  if (!name) throw new Error(DECK_NAME_EMPTY);
  const db = await getDatabase();
  const rows = await db.select<Array<{ subject_area_id: string | null; sort_order: number }>>(
    'SELECT subject_area_id, sort_order FROM decks WHERE id = ?',
    [deckId],
  );
  if (rows.length === 0) throw new Error(DECK_NOT_FOUND);
  const currentArea = rows[0].subject_area_id ?? null;
  const newArea = input.subjectAreaId === undefined ? currentArea : input.subjectAreaId;
  // A deck that changes area goes to the end of the new one; the gap it leaves stays.
  const sortOrder =
    newArea === currentArea ? Number(rows[0].sort_order) : await nextDeckSortOrder(newArea);
  await db.execute(
    `UPDATE decks SET name = ?, description = ?, subject_area_id = ?, sort_order = ?
     WHERE id = ?`,
    [name, input.description.trim(), newArea, sortOrder, deckId],
  );
}

/** Writes area and position of every listed deck in one statement. */
export async function saveDeckOrder(decks: readonly Deck[]): Promise<void> {
  if (decks.length === 0) return;
  const whens = decks.map(() => 'WHEN ? THEN ?').join(' ');
  const db = await getDatabase();
  await db.execute(
    `UPDATE decks SET
       subject_area_id = CASE id ${whens} ELSE subject_area_id END,
       sort_order = CASE id ${whens} ELSE sort_order END
     WHERE id IN (${placeholders(decks.length)})`,
    [
      ...decks.flatMap((deck) => [deck.id, deck.subjectAreaId]),
      ...decks.flatMap((deck) => [deck.id, deck.sortOrder]),
      ...decks.map((deck) => deck.id),
    ],
  );
}

/**
 * Deletes the deck; the database takes its notes, cards, reviews and image rows with it. An area
 * left without decks goes too. Only the cover file is deleted from disk.
 */
export async function deleteDeck(deckId: string): Promise<void> {
  const db = await getDatabase();
  type DeckToDelete = { cover_path: string | null; subject_area_id: string | null };
  const rows = await db.select<DeckToDelete[]>(
    'SELECT cover_path, subject_area_id FROM decks WHERE id = ?',
    [deckId],
  );
  const coverPath = rows[0]?.cover_path ?? null;
  const subjectAreaId = rows[0]?.subject_area_id ?? null;
  await db.execute('DELETE FROM decks WHERE id = ?', [deckId]);
  if (subjectAreaId !== null) {
    const [left] = await db.select<Array<{ count: number }>>(
      'SELECT COUNT(*) AS count FROM decks WHERE subject_area_id = ?',
      [subjectAreaId],
    );
    if (Number(left?.count ?? 0) === 0) {
      await db.execute('DELETE FROM subject_areas WHERE id = ?', [subjectAreaId]);
    }
  }
  if (coverPath) await removeMediaFile(coverPath);
  notifyContentChanged();
}

export async function getDeckCoverPath(deckId: string): Promise<string | null> {
  const db = await getDatabase();
  const rows = await db.select<Array<{ cover_path: string | null }>>(
    'SELECT cover_path FROM decks WHERE id = ?',
    [deckId],
  );
  return rows[0]?.cover_path ?? null;
}

export async function setDeckCover(deckId: string, file: File): Promise<void> {
  const oldPath = await getDeckCoverPath(deckId);
  const stored = await saveImageFile(file, DECK_COVER_FOLDER);
  const db = await getDatabase();
  try {
    await db.execute(
      `UPDATE decks SET cover_path = ?, cover_mime_type = ?, cover_original_name = ?
       WHERE id = ?`,
      [stored.relativePath, stored.mimeType, stored.originalName, deckId],
    );
  } catch (error) {
    await removeMediaFile(stored.relativePath);
    throw error;
  }
  if (oldPath && oldPath !== stored.relativePath) await removeMediaFile(oldPath);
}

export async function removeDeckCover(deckId: string): Promise<void> {
  const oldPath = await getDeckCoverPath(deckId);
  const db = await getDatabase();
  await db.execute(
    `UPDATE decks SET cover_path = NULL, cover_mime_type = NULL, cover_original_name = NULL
     WHERE id = ?`,
    [deckId],
  );
  if (oldPath) await removeMediaFile(oldPath);
}

// ---- subject areas ----

export async function listSubjectAreas(): Promise<SubjectArea[]> {
  const db = await getDatabase();
  const rows = await db.select<SubjectAreaRow[]>(
    `SELECT id, name, sort_order, created_at FROM subject_areas
     ORDER BY sort_order ASC, created_at ASC`,
  );
  return rows.map(mapSubjectAreaRow);
}

/**
 * Fails on the unique index when another area has the same name up to the case of A–Z
 * (COLLATE NOCASE): "Mathe" and "MATHE" clash, "Übung" and "übung" are two names. A restore
 * compares names by this same rule, so every set of areas made here survives a backup.
 */
export async function createSubjectArea(name: string): Promise<SubjectArea> {
  const trimmed = name.trim();
  if (!trimmed) throw new Error(SUBJECT_AREA_NAME_EMPTY);
  const db = await getDatabase();
  const rows = await db.select<Array<{ next: number | null }>>(
    'SELECT COALESCE(MAX(sort_order), -1) + 1 AS next FROM subject_areas',
  );
  const area: SubjectArea = {
    id: crypto.randomUUID(),
    name: trimmed,
    sortOrder: Number(rows[0]?.next ?? 0),
    createdAt: now(),
  };
  await db.execute(
    'INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES (?, ?, ?, ?)',
    [area.id, area.name, area.sortOrder, area.createdAt],
  );
  return area;
}

export async function renameSubjectArea(areaId: string, name: string): Promise<void> {
  const trimmed = name.trim();
  if (!trimmed) throw new Error(SUBJECT_AREA_NAME_EMPTY);
  const db = await getDatabase();
  await db.execute('UPDATE subject_areas SET name = ? WHERE id = ?', [trimmed, areaId]);
}

/**
 * Its decks become decks without area, then all decks without area are numbered again from 0
 * (by old position, ties newest first).
 */
export async function deleteSubjectArea(areaId: string): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE decks SET subject_area_id = NULL WHERE subject_area_id = ?', [areaId]);
  await db.execute('DELETE FROM subject_areas WHERE id = ?', [areaId]);
  const rows = await db.select<Array<{ id: string }>>(
    `SELECT id FROM decks WHERE subject_area_id IS NULL
     ORDER BY sort_order ASC, created_at DESC`,
  );
  if (rows.length === 0) return;
  const ids = rows.map((row) => row.id);
  await db.execute(
    `UPDATE decks SET sort_order = CASE id ${ids.map(() => 'WHEN ? THEN ?').join(' ')}
       ELSE sort_order END
     WHERE id IN (${placeholders(ids.length)})`,
    [...ids.flatMap((id, position) => [id, position]), ...ids],
  );
}

export async function saveSubjectAreaOrder(areas: readonly SubjectArea[]): Promise<void> {
  if (areas.length === 0) return;
  const db = await getDatabase();
  await db.execute(
    `UPDATE subject_areas SET sort_order = CASE id ${areas.map(() => 'WHEN ? THEN ?').join(' ')}
       ELSE sort_order END
     WHERE id IN (${placeholders(areas.length)})`,
    [...areas.flatMap((area) => [area.id, area.sortOrder]), ...areas.map((area) => area.id)],
  );
}

// Writing imported records: decks and subject areas matched by name or created, one note per
// record through the note commands. There is no transaction around it (each card is written
// by its own backend command), so a failure undoes this import's own writes, newest first.
import { createBasicCard, createTypedRecallNote } from '@/cards/noteCalls';
import { getDatabase, type Database } from '@/data/database';
import { notifyContentChanged } from '@/data/windowEvents';
import type { ImportDocument } from './chooseImportFile';
import { ImportExportError } from './errors';
import type { ImportRecord } from './importText';

export interface ImportResult {
  importedCards: number;
  createdDecks: number;
}

interface DeckRow {
  id: string;
  name: string;
  subject_area_id: string | null;
  sort_order: number | string;
}

interface AreaRow {
  id: string;
  name: string;
  sort_order: number | string;
}

interface CreatedCard {
  cardId: string;
  noteId: string;
}

const UNGROUPED = '__ungrouped__';

/** How an import matches deck and area names: trimmed, lower-cased for the user's locale. */
export function importNameKey(name: string): string {
  return name.trim().toLocaleLowerCase();
}

const now = (): string => new Date().toISOString();

/** What the import has written so far, to be undone if a later step fails. */
class ImportWrites {
  readonly cards: CreatedCard[] = [];
  readonly decks: string[] = [];
  readonly areas: string[] = [];

  async undo(db: Database): Promise<void> {
    for (const card of [...this.cards].reverse()) {
      try {
        await db.execute('DELETE FROM cards WHERE id = ?', [card.cardId]);
        await db.execute('DELETE FROM card_notes WHERE id = ?', [card.noteId]);
      } catch (error) {
        console.error('[KORVAN Dedod] Card import rollback failed:', error);
      }
    }
    for (const deckId of [...this.decks].reverse()) {
      try {
        await db.execute('DELETE FROM decks WHERE id = ?', [deckId]);
      } catch (error) {
        console.error('[KORVAN Dedod] Deck import rollback failed:', error);
      }
    }
    for (const areaId of [...this.areas].reverse()) {
      try {
        await db.execute('DELETE FROM subject_areas WHERE id = ?', [areaId]);
      } catch (error) {
        console.error('[KORVAN Dedod] Subject-area import rollback failed:', error);
      }
    }
  }
}

/** Running "next order" per key: one past the highest order seen, at least 0. */
class NextOrders {
  private readonly next = new Map<string, number>();

  see(key: string, order: number): void {
    this.next.set(key, Math.max(this.get(key), order + 1));
  }

  get(key: string): number {
    return this.next.get(key) ?? 0;
  }
}

/** Raises "invalid-rows" or "no-importable-cards" before anything is written. */
export function runImport(document: ImportDocument): Promise<ImportResult> {
  if (document.issues.length > 0) return Promise.reject(new ImportExportError('invalid-rows'));
  if (document.records.length === 0) {
    return Promise.reject(new ImportExportError('no-importable-cards'));
  }
  return importRecords(document.records);
}

export async function importRecords(records: readonly ImportRecord[]): Promise<ImportResult> {
  const db = await getDatabase();
  const existingDecks = await db.select<DeckRow[]>(
    'SELECT id, name, subject_area_id, sort_order FROM decks',
  );
  const existingAreas = await db.select<AreaRow[]>(
    'SELECT id, name, sort_order FROM subject_areas',
  );

  const deckIds = new Map<string, string>();
  const deckOrders = new NextOrders();
  for (const deck of existingDecks) {
    deckIds.set(importNameKey(deck.name), deck.id);
    deckOrders.see(deck.subject_area_id ?? UNGROUPED, Number(deck.sort_order));
  }
  const areaIds = new Map<string, string>();
  let nextAreaOrder = 0;
  for (const area of existingAreas) {
    areaIds.set(importNameKey(area.name), area.id);
    nextAreaOrder = Math.max(nextAreaOrder, Number(area.sort_order) + 1);
  }

  const writes = new ImportWrites();

  const resolveArea = async (record: ImportRecord): Promise<string | null> => {
    const name = record.subjectArea?.trim() ?? '';
    if (name === '') return null;
    const key = importNameKey(name);
    const found = areaIds.get(key);
    if (found) return found;
    const id = crypto.randomUUID();
    const order = record.subjectAreaOrder ?? nextAreaOrder;
    nextAreaOrder = Math.max(nextAreaOrder, order + 1);
    await db.execute(
      'INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES (?, ?, ?, ?)',
      [id, name, order, now()],
    );
    areaIds.set(key, id);
    writes.areas.push(id);
    return id;
  };

  const resolveDeck = async (record: ImportRecord): Promise<string> => {
    const key = importNameKey(record.deck);
    const found = deckIds.get(key);
    if (found) return found;
    const areaId = await resolveArea(record);
    const orderKey = areaId ?? UNGROUPED;
    const order = record.deckOrder ?? deckOrders.get(orderKey);
    deckOrders.see(orderKey, order);
    const id = crypto.randomUUID();
    await db.execute(
      `INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order)
       VALUES (?, ?, ?, ?, ?, ?)`,
      [id, record.deck, record.deckDescription?.trim() ?? '', now(), areaId, order],
    );
    deckIds.set(key, id);
    writes.decks.push(id);
    return id;
  };

  try {
    for (const record of records) {
      const deckId = await resolveDeck(record);
      const card =
        record.type === 'typed-recall'
          ? await createTypedRecallNote(deckId, {
              prompt: record.front,
              expectedAnswer: record.back,
              acceptedAnswers: record.acceptedAnswers,
              caseSensitive: record.caseSensitive,
            })
          : await createBasicCard(deckId, record.front, record.back);
      writes.cards.push({ cardId: card.id, noteId: card.noteId });
    }
  } catch (error) {
    await writes.undo(db);
    throw error;
  }
  notifyContentChanged();
  return { importedCards: writes.cards.length, createdDecks: writes.decks.length };
}

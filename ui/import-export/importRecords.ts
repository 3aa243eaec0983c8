// Writing imported records: decks and subject areas matched by name or planned anew, one note
// per record, all sent to the backend in one command that writes them in one transaction. A
// failure (or a killed program) therefore leaves nothing of the import behind.
import { getDatabase } from '@/data/database';
import { trimWhiteSpace } from '@/data/whiteSpace';
import { notifyContentChanged } from '@/data/windowEvents';
import type { ImportDocument } from './chooseImportFile';
import { ImportExportError } from './errors';
import { importCardRows, importNoteRow, type ImportBatch } from './importCommand';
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

const UNGROUPED = '__ungrouped__';

/** How an import matches deck and area names: trimmed, lower-cased for the user's locale. */
export function importNameKey(name: string): string {
  return trimWhiteSpace(name).toLocaleLowerCase();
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

  const batch: ImportBatch = { areas: [], decks: [], notes: [] };

  const resolveArea = (record: ImportRecord): string | null => {
    const name = trimWhiteSpace(record.subjectArea ?? '');
    if (name === '') return null;
    const key = importNameKey(name);
    const found = areaIds.get(key);
    if (found) return found;
    const id = crypto.randomUUID();
    const order = record.subjectAreaOrder ?? nextAreaOrder;
    nextAreaOrder = Math.max(nextAreaOrder, order + 1);
    batch.areas.push({ id, name, sortOrder: order });
    areaIds.set(key, id);
    return id;
  };

  const resolveDeck = (record: ImportRecord): string => {
    const key = importNameKey(record.deck);
    const found = deckIds.get(key);
    if (found) return found;
    const areaId = resolveArea(record);
    const orderKey = areaId ?? UNGROUPED;
    const order = record.deckOrder ?? deckOrders.get(orderKey);
    deckOrders.see(orderKey, order);
    const id = crypto.randomUUID();
    batch.decks.push({
      id,
      name: record.deck,
      description: trimWhiteSpace(record.deckDescription ?? ''),
      subjectAreaId: areaId,
      sortOrder: order,
    });
    deckIds.set(key, id);
    return id;
  };

  for (const record of records) batch.notes.push(importNoteRow(resolveDeck(record), record));
  const written = await importCardRows(batch);
  notifyContentChanged();
  return { importedCards: written.importedCards, createdDecks: written.createdDecks };
}

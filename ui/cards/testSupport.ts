// Helpers for the note and card tests (Node only): decks, images and rows of the real database
// the test host's backend writes to.
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { getDatabase } from '@/data/database';
import { createDeck } from '@/decks/repository';
import { testFolders } from '@/test/testing';

export async function makeDeck(name: string): Promise<string> {
  return (await createDeck({ name, description: '' })).id;
}

/** The eight bytes a PNG file starts with. */
export const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

export function pngFile(name = 'picture.png'): File {
  return new File([new Uint8Array([...PNG_SIGNATURE, 1, 2, 3])], name, { type: 'image/png' });
}

/** The relative paths ("media/<name>") of the files in the media folder, sorted. */
export function mediaFiles(): string[] {
  const folder = join(testFolders().localData, 'media');
  return existsSync(folder)
    ? readdirSync(folder)
        .map((name) => `media/${name}`)
        .sort()
    : [];
}

export function mediaFileExists(relativePath: string): boolean {
  return existsSync(join(testFolders().localData, relativePath));
}

export async function rows<T>(query: string, values: unknown[] = []): Promise<T[]> {
  const db = await getDatabase();
  return db.select<T[]>(query, values);
}

export async function run(query: string, values: unknown[] = []): Promise<void> {
  const db = await getDatabase();
  await db.execute(query, values);
}

export interface CardRow {
  id: string;
  deck_id: string;
  note_id: string | null;
  template_key: string;
  front: string;
  back: string;
  created_at: string;
}

export function cardsOfNote(noteId: string): Promise<CardRow[]> {
  return rows<CardRow>(
    `SELECT id, deck_id, note_id, template_key, front, back, created_at FROM cards
     WHERE note_id = ? ORDER BY template_key`,
    [noteId],
  );
}

export interface NoteRow {
  type: string;
  deck_id: string;
  content_json: string;
  updated_at: string;
}

export async function noteRow(noteId: string): Promise<NoteRow | undefined> {
  const [note] = await rows<NoteRow>(
    'SELECT type, deck_id, content_json, updated_at FROM card_notes WHERE id = ?',
    [noteId],
  );
  return note;
}

export async function count(
  table: 'cards' | 'card_notes' | 'note_media' | 'card_media',
): Promise<number> {
  const [row] = await rows<{ n: number }>(`SELECT COUNT(*) AS n FROM ${table}`);
  return Number(row?.n ?? 0);
}

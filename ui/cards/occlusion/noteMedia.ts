// The image rows of notes (`note_media`), read on the page's connection.
import { getDatabase } from '@/data/database';

export interface NoteMedia {
  id: string;
  noteId: string;
  role: string;
  relativePath: string;
  mimeType: string;
  originalName: string;
  sortOrder: number;
}

interface NoteMediaRow {
  id: string;
  note_id: string;
  role: string;
  relative_path: string;
  mime_type: string;
  original_name: string;
  sort_order: number | string;
}

/** The row with that id, or null; an empty id asks nothing. */
export async function loadNoteMedia(id: string): Promise<NoteMedia | null> {
  if (id === '') return null;
  const db = await getDatabase();
  const [row] = await db.select<NoteMediaRow[]>(
    `SELECT id, note_id, role, relative_path, mime_type, original_name, sort_order
     FROM note_media WHERE id = ? LIMIT 1`,
    [id],
  );
  if (!row) return null;
  return {
    id: row.id,
    noteId: row.note_id,
    role: row.role,
    relativePath: row.relative_path,
    mimeType: row.mime_type,
    originalName: row.original_name,
    sortOrder: Number(row.sort_order),
  };
}

// Every note type through the roads a note takes out of the collection and back, against the real
// backend: created by the editor's request, saved in a backup and restored, and written to a CSV
// file and imported again (the types a CSV file carries; the others stay out of it). The table is
// keyed by note type, so a new type does not build until it has its row here.
import { join } from 'node:path';
import { readFileSync } from 'node:fs';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardOfType, loadDeckCards, type CardOfTypeOptions } from '@/cards/cardRepository';
import { CARD_TYPES, CSV_NOTE_TYPES, type NoteType } from '@/cards/noteTypes';
import { makeDeck, pngFile, run } from '@/cards/testSupport';
import { open, save } from '@/platform/dialog';
import { makeRoot } from '@/test/databaseFiles';
import { exportBackup, previewBackup, restoreBackup, type BackupDocument } from './backupCalls';
import { exportCsv, queryExportRecords } from './csvExport';
import { importRecords } from './importRecords';
import { parseImportText } from './importText';

vi.mock('@/platform/dialog', () => ({ open: vi.fn(), save: vi.fn() }));

interface NoteInput {
  front: string;
  back: string;
  options?: Omit<CardOfTypeOptions, 'type'>;
}

const NOTES = {
  basic: { front: 'Hauptstadt?', back: 'Bern' },
  'typed-recall': { front: 'Siedepunkt?', back: '100 °C' },
  cloze: { front: '{{c1::Wasser}} siedet bei {{c2::100 °C}}', back: '' },
  'image-occlusion': {
    front: JSON.stringify({
      prompt: 'Organe',
      masks: [{ id: 'm', x: 0.1, y: 0.1, width: 0.3, height: 0.2, label: 'Herz' }],
    }),
    back: '',
    options: { imageFile: pngFile() },
  },
  reverse: { front: 'Hund', back: 'dog' },
  'multiple-choice': {
    front: JSON.stringify({
      prompt: 'Primzahl?',
      options: [
        { id: 'a', text: '7', correct: true },
        { id: 'b', text: '8' },
      ],
    }),
    back: '',
  },
} satisfies Record<NoteType, NoteInput>;

beforeEach(async () => {
  await run('DELETE FROM decks');
  await run('DELETE FROM subject_areas');
});

describe.each(CARD_TYPES.map((type) => [type]))('a %s note', (type) => {
  it('is created, and comes back whole from a backup and, if CSV carries it, a CSV file', async () => {
    const deckId = await makeDeck(`Deck ${type}`);
    const { front, back, options } = NOTES[type] as NoteInput;
    const created = await createCardOfType(deckId, front, back, { ...options, type });
    expect(created.length).toBeGreaterThan(0);
    expect(created.every((card) => card.type === type)).toBe(true);
    const stored = await loadDeckCards(deckId);
    expect(stored).toHaveLength(created.length);

    // Backup: the restored collection holds the note as it was, cards, content and images.
    const archive = join(makeRoot('backups'), `${type}.korvan`);
    vi.mocked(save).mockResolvedValue(archive);
    await exportBackup({ format: 'backup', scope: { kind: 'all' } }, 'Backup');
    await run('DELETE FROM decks');
    vi.mocked(open).mockResolvedValue(archive);
    const document = await previewBackup('Choose');
    await restoreBackup(document as BackupDocument);
    expect(await loadDeckCards(deckId)).toEqual(stored);

    // CSV: what the file holds is read back as the same records into the same deck.
    const records = await queryExportRecords(deckId);
    if (!CSV_NOTE_TYPES.includes(type)) {
      expect(records).toEqual([]);
      return;
    }
    expect(records.map((record) => record.type)).toEqual([type]);
    const csvPath = join(makeRoot('csv'), `${type}.csv`);
    vi.mocked(save).mockResolvedValue(csvPath);
    await exportCsv({ format: 'csv', scope: { kind: 'deck', deckId, deckName: type } }, 'Export');
    const parsed = parseImportText(readFileSync(csvPath, 'utf8'));
    expect(parsed.issues).toEqual([]);
    expect(parsed.records).toEqual(records);
    await importRecords(parsed.records);
    const twice = await queryExportRecords(deckId);
    expect(twice).toEqual([...records, ...records]);
  });
});

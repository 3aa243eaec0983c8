// Choosing and reading the import file: the dialog's answer, the backend's strict read of a real
// file (its decoding table is tested with the backend).
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { open } from '@/platform/dialog';
import { makeRoot } from '@/test/databaseFiles';
import { chooseImportFile } from './chooseImportFile';

vi.mock('@/platform/dialog', () => ({ open: vi.fn(), save: vi.fn() }));

afterEach(() => {
  vi.clearAllMocks();
});

function writeImportFile(name: string, bytes: Uint8Array | string): string {
  const path = join(makeRoot('imports'), name);
  writeFileSync(path, bytes);
  return path;
}

describe('chooseImportFile', () => {
  it('reads and parses the chosen file into a document', async () => {
    const path = writeImportFile(
      'karten.csv',
      '\uFEFFdeck;front;back\r\nBio;Zelle;Einheit\r\nbio ;Kern;Steuerung\r\nChemie;;x',
    );
    vi.mocked(open).mockResolvedValue(path);
    const document = await chooseImportFile('Titel');
    expect(open).toHaveBeenCalledWith({
      multiple: false,
      directory: false,
      title: 'Titel',
      filters: [{ name: 'CSV / TSV', extensions: ['csv', 'tsv', 'txt'] }],
    });
    expect(document).toMatchObject({
      sourceName: 'karten.csv',
      deckCount: 1,
      issues: [{ row: 4, code: 'missing-front' }],
    });
    expect(document?.records.map((r) => r.front)).toEqual(['Zelle', 'Kern']);
  });

  it('gives nothing when the dialog is cancelled or answers a list', async () => {
    vi.mocked(open).mockResolvedValueOnce(null);
    expect(await chooseImportFile('T')).toBeUndefined();
    vi.mocked(open).mockResolvedValueOnce(['/a.csv', '/b.csv'] as unknown as string);
    expect(await chooseImportFile('T')).toBeUndefined();
  });

  it('refuses a file that is not UTF-8 instead of importing replacement characters', async () => {
    const latin1 = Uint8Array.from([
      ...new TextEncoder().encode('deck;front;back\nDeutsch;Gr'),
      0xfc,
      ...new TextEncoder().encode('n;green'),
    ]);
    vi.mocked(open).mockResolvedValue(writeImportFile('latin1.csv', latin1));
    await expect(chooseImportFile('T')).rejects.toBe(
      'Die Datei ist keine gültige UTF-8-Textdatei.',
    );
  });

  it('reads a file a spreadsheet saved as UTF-16 with its byte order mark', async () => {
    const text = 'deck\tfront\tback\r\nGrün\tÄpfel\t🍎';
    const bytes = new Uint8Array(2 + text.length * 2);
    bytes.set([0xff, 0xfe]);
    for (let i = 0; i < text.length; i++) {
      const unit = text.charCodeAt(i); // the apple takes two units
      bytes.set([unit & 0xff, unit >> 8], 2 + i * 2);
    }
    vi.mocked(open).mockResolvedValue(writeImportFile('unicode.txt', bytes));
    const document = await chooseImportFile('T');
    expect(document?.records).toMatchObject([{ deck: 'Grün', front: 'Äpfel', back: '🍎' }]);
  });
});

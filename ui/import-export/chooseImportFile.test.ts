// Choosing and reading the import file: the dialog's answer, a strict UTF-8 read of a real file.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { open } from '@/platform/dialog';
import { makeRoot } from '@/test/databaseFiles';
import { chooseImportFile, decodeUtf8Strict, NOT_UTF8 } from './chooseImportFile';

vi.mock('@/platform/dialog', () => ({ open: vi.fn(), save: vi.fn() }));

afterEach(() => {
  vi.clearAllMocks();
});

function writeImportFile(name: string, bytes: Uint8Array | string): string {
  const path = join(makeRoot('imports'), name);
  writeFileSync(path, bytes);
  return path;
}

describe('decodeUtf8Strict', () => {
  it.each([
    { bytes: [0xef, 0xbb, 0xbf, 0x61], text: 'a', case: 'a byte order mark is dropped' },
    { bytes: [0xc3, 0xa4], text: 'ä', case: 'UTF-8' },
    { bytes: [], text: '', case: 'empty' },
  ])('$case', ({ bytes, text }) => {
    expect(decodeUtf8Strict(Uint8Array.from(bytes))).toBe(text);
  });

  it.each([
    { bytes: [0x4d, 0xfc, 0x6c, 0x6c], case: 'Latin-1 "Müll"' },
    { bytes: [0xc3], case: 'a sequence cut short' },
    { bytes: [0xed, 0xa0, 0x80], case: 'an encoded surrogate' },
  ])('refuses $case', ({ bytes }) => {
    expect(() => decodeUtf8Strict(Uint8Array.from(bytes))).toThrow(NOT_UTF8);
  });
});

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
    await expect(chooseImportFile('T')).rejects.toThrow(NOT_UTF8);
  });
});

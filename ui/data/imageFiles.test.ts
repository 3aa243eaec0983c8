import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { testFolders } from '@/test/testing';
import { documentLanguage, translateOutsideReact } from '@/i18n/documentLanguage';
import {
  MAX_IMAGE_FILE_SIZE,
  readMediaFile,
  removeMediaFile,
  saveCardImage,
  saveImageFile,
  validateImageContent,
  validateImageFile,
} from './imageFiles';
import { setCustomDataRoot } from './storageLayout';
import { makeRoot, writeDatabase } from '@/test/databaseFiles';

const UUID_NAME = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\./;

/** The first bytes of each accepted format, which the content check reads. */
const SIGNATURES: Record<string, number[]> = {
  'image/png': [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a],
  'image/jpeg': [0xff, 0xd8, 0xff, 0xe0],
  'image/webp': [...'RIFF\0\0\0\0WEBP'].map((char) => char.charCodeAt(0)),
};

function picked(name: string, type: string, size = 16): File {
  const bytes = new Uint8Array(size);
  for (let i = 0; i < Math.min(size, 4096); i++) bytes[i] = (i * 31) & 0xff;
  bytes.set((SIGNATURES[type] ?? []).slice(0, size));
  return new File([bytes], name, { type });
}

const mediaFiles = () => {
  const folder = join(testFolders().localData, 'media');
  return existsSync(folder) ? readdirSync(folder).sort() : [];
};

afterEach(async () => {
  vi.restoreAllMocks();
  document.documentElement.lang = '';
  await setCustomDataRoot(null);
});

describe('image files', () => {
  it.each([
    { lang: '', expected: 'de' },
    { lang: ' EN-us ', expected: 'en' },
    { lang: 'fr', expected: 'fr' },
    { lang: 'it-IT', expected: 'de' },
  ])('reads the document language "$lang" as $expected', ({ lang, expected }) => {
    // Guards: a tag compared whole or with case, or an unknown code passed on.
    document.documentElement.lang = lang;
    expect(documentLanguage()).toBe(expected);
  });

  it.each([
    {
      file: 'a small GIF',
      make: () => picked('tiny.gif', 'image/gif'),
      lang: 'en-US',
      text: 'Only PNG, JPEG and WebP are supported.',
    },
    {
      file: 'an oversized GIF (type first)',
      make: () => picked('big.gif', 'image/gif', MAX_IMAGE_FILE_SIZE + 1),
      lang: 'de',
      text: 'Nur PNG, JPEG und WebP werden unterstützt.',
    },
    {
      file: 'a PNG one byte over 10 MiB',
      make: () => picked('big.png', 'image/png', MAX_IMAGE_FILE_SIZE + 1),
      lang: 'fr',
      text: 'Das Bild darf maximal 10 MB groß sein.',
    },
    {
      file: 'a 12 MB PNG',
      make: () => picked('huge.png', 'image/png', 12_000_000),
      lang: 'en',
      text: 'The image must not exceed 10 MB.',
    },
  ])('refuses $file with its text and writes nothing', async ({ make, lang, text }) => {
    document.documentElement.lang = lang;
    const before = mediaFiles();
    expect(() => validateImageFile(make())).toThrow(text);
    // Guards: a refused file written before the check, or the key shown instead of the text.
    await expect(saveCardImage(make())).rejects.toThrow(text);
    expect(mediaFiles()).toEqual(before);
  });

  it.each([
    [
      'a text file named fake.png',
      'fake.png',
      'image/png',
      new TextEncoder().encode('hello, not an image'),
    ],
    [
      'a PNG cut before its signature ends',
      'cut.png',
      'image/png',
      new Uint8Array(SIGNATURES['image/png']!.slice(0, 4)),
    ],
    [
      'a RIFF file that is no WebP',
      'sound.webp',
      'image/webp',
      new TextEncoder().encode('RIFF\0\0\0\0WAVEfmt '),
    ],
    ['an empty JPEG', 'empty.jpg', 'image/jpeg', new Uint8Array(0)],
  ])('refuses %s by its bytes and writes nothing', async (_name, name, type, bytes) => {
    // Guards: a file that only claims to be an image stored as a cover or card image.
    document.documentElement.lang = 'en';
    const before = mediaFiles();
    const file = new File([bytes], name, { type });
    await expect(validateImageContent(file)).rejects.toThrow(
      'Only PNG, JPEG and WebP are supported.',
    );
    await expect(saveCardImage(file)).rejects.toThrow('Only PNG, JPEG and WebP are supported.');
    expect(mediaFiles()).toEqual(before);
  });

  it('translates outside components in the document language, German for languages without texts', () => {
    document.documentElement.lang = 'es';
    expect(translateOutsideReact('imageValidation.tooLarge')).toBe(
      'Das Bild darf maximal 10 MB groß sein.',
    );
  });

  it('stores a PNG of exactly 10 MiB and reads it back', { timeout: 60_000 }, async () => {
    const file = picked('exact.png', 'image/png', MAX_IMAGE_FILE_SIZE);
    // Guards: the limit checked with >= instead of >.
    const stored = await saveImageFile(file, 'media');
    expect(stored.relativePath).toMatch(/^media\/.+\.png$/);
    expect(stored).toMatchObject({ mimeType: 'image/png', originalName: 'exact.png' });
    const back = await readMediaFile(stored.relativePath);
    expect(back.length).toBe(MAX_IMAGE_FILE_SIZE);
    expect(Buffer.compare(back, new Uint8Array(await file.arrayBuffer()))).toBe(0);
    await removeMediaFile(stored.relativePath);
    expect(existsSync(join(testFolders().localData, stored.relativePath))).toBe(false);
  });

  it('names a JPEG by a new UUID with jpg, every time, keeping type and original name', async () => {
    const file = picked('Foto "1"; DROP TABLE decks;.jpeg', 'image/jpeg');
    const first = await saveImageFile(file, 'deck-covers');
    const second = await saveImageFile(file, 'deck-covers');
    // Guards: the picked name or extension reused, or the same name twice.
    expect(first.relativePath).toMatch(/^deck-covers\/[0-9a-f-]{36}\.jpg$/);
    expect(first.relativePath.split('/')[1]).toMatch(UUID_NAME);
    expect(second.relativePath).not.toBe(first.relativePath);
    expect(first.originalName).toBe('Foto "1"; DROP TABLE decks;.jpeg');
    expect(await saveCardImage(picked('x.webp', 'image/webp'))).toEqual({
      relativePath: expect.stringMatching(/^media\/[0-9a-f-]{36}\.webp$/),
      mimeType: 'image/webp',
    });
  });

  it('writes into a custom root, creating a deleted media folder again', async () => {
    const root = makeRoot('custom-images');
    await writeDatabase(root, []);
    await setCustomDataRoot(root);
    rmSync(join(root, 'media'), { recursive: true, force: true });

    const stored = await saveCardImage(picked('a.png', 'image/png'));
    // Guards: writing to the default folder in a custom layout; a missing folder failing.
    expect(existsSync(join(root, stored.relativePath))).toBe(true);
    expect(readFileSync(join(root, stored.relativePath)).length).toBe(16);
    expect((await readMediaFile(stored.relativePath)).length).toBe(16);
    await removeMediaFile(stored.relativePath);
    expect(existsSync(join(root, stored.relativePath))).toBe(false);
  });

  it('only logs when a file to remove does not exist', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    // Guards: a failed delete that aborts the caller's operation.
    await expect(removeMediaFile('media/missing.png')).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0].slice(0, 2)).toEqual([
      '[KORVAN Dedod] Image file could not be removed:',
      'media/missing.png',
    ]);
  });

  it.each([
    { layout: 'custom', path: 'media/../../victim.txt', text: '(leaves its base folder)' },
    { layout: 'custom', path: 'media/../media/../../victim.txt', text: '(leaves its base folder)' },
    { layout: 'custom', path: 'ABSOLUTE', text: '(a path with a base folder is relative)' },
    { layout: 'default', path: 'media/../../victim.txt', text: '(leaves its base folder)' },
    {
      layout: 'custom',
      path: 'media\\..\\..\\victim.txt',
      text: '(an image path uses forward slashes)',
    },
    { layout: 'custom', path: '../victim.txt', text: '(leaves its base folder)' },
    {
      layout: 'custom',
      path: 'korvan-learn.db',
      text: '(an image path lies in the media or cover folder)',
    },
    { layout: 'default', path: 'media', text: '(an image path lies in the media or cover folder)' },
  ])('refuses the stored path $path in the $layout layout', async ({ layout, path, text }) => {
    // A victim inside the file scope but outside the storage root: only the path check stands
    // between a crafted row (say from a tampered backup) and its deletion.
    const home = makeRoot(`victim-home-${layout}-${path.length}-${text.length}`);
    const victim = join(home, 'victim.txt');
    writeFileSync(victim, 'keep me');
    const root = join(home, 'root');
    mkdirSync(root);
    if (layout === 'custom') {
      await writeDatabase(root, []);
      await setCustomDataRoot(root);
    }
    const relative = path === 'ABSOLUTE' ? victim : path;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);

    await removeMediaFile(relative);
    expect(readFileSync(victim, 'utf8')).toBe('keep me');
    expect(String(warn.mock.calls[0][2])).toContain(`forbidden path: ${relative} ${text}`);
    await expect(readMediaFile(relative)).rejects.toThrow(`forbidden path: ${relative} ${text}`);
  });
});

import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { isAbsolute, join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  BaseDirectory,
  exists,
  mkdir,
  readFile,
  readTextFile,
  remove,
  writeFile,
  writeTextFile,
} from './fs';
import { testFolders } from '@/test/testing';

/** Bytes of every value (given enough of them), in an order no simple encoding bug keeps. */
function noise(length: number): Uint8Array {
  const bytes = new Uint8Array(length);
  let state = 0x2545f491;
  for (let i = 0; i < length; i++) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

const { AppData } = BaseDirectory;

const refusal = (promise: Promise<unknown>): Promise<unknown> =>
  promise.then(
    () => 'allowed',
    (error: unknown) => error,
  );

describe('files through the fs plugin', () => {
  it.each([
    { size: 0, what: 'nothing' },
    { size: 2, what: 'a part group of 2 bytes' },
    { size: 3, what: 'one whole group' },
    { size: 10 * 1024 * 1024, what: '10 MiB' },
  ])('round-trips $what through writeFile and readFile', async ({ size }) => {
    // Guards: bytes sent as a JSON array of numbers (the plugin takes base64 only), a last
    // group of 1 or 2 bytes lost or padded wrongly, and bytes above 0x7f mangled.
    const bytes = noise(size);
    const options = { baseDir: BaseDirectory.AppLocalData };
    const name = `media-${size}.bin`;
    await mkdir('decks', { ...options, recursive: true });
    await writeFile(`decks/${name}`, bytes, options);

    const onDisk = readFileSync(join(testFolders().localData, 'decks', name));
    expect(Buffer.compare(onDisk, bytes)).toBe(0);
    const back = await readFile(`decks/${name}`, options);
    expect(back).toBeInstanceOf(Uint8Array);
    expect(Buffer.compare(back, bytes)).toBe(0);

    await remove(`decks/${name}`, options);
    expect(await exists(`decks/${name}`, options)).toBe(false);
  });

  it('reads text without the byte order mark and writes it as UTF-8', async () => {
    const folder = testFolders().config;
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'notes.txt'), '\ufeffŻółw ∑ 日本');
    // Guards: a BOM that reaches the page as U+FEFF at the start of the text.
    expect(await readTextFile(join(folder, 'notes.txt'))).toBe('Żółw ∑ 日本');

    await writeTextFile('copy.txt', 'Żółw ∑ 日本', { baseDir: BaseDirectory.AppConfig });
    expect(readFileSync(join(folder, 'copy.txt'), 'utf8')).toBe('Żółw ∑ 日本');
  });

  it.each([
    { case: 'an absolute path outside the app folders', path: '<home>/outside.txt' },
    { case: 'a relative path without a base folder', path: 'loose.txt' },
    { case: '".." out of the base folder', path: '../../escape.txt', baseDir: AppData },
    { case: 'an absolute path with a base folder', path: '<home>/abs.txt', baseDir: AppData },
  ])('refuses $case, naming the path', async ({ path, baseDir }) => {
    // Guards: the scope check skipped or made on the unresolved path, and errors thrown as
    // Error objects instead of the shell's plain text.
    const folders = testFolders();
    const given = path.replace('<home>', folders.home);
    for (const attempt of [
      writeTextFile(given, 'x', { baseDir }),
      readTextFile(given, { baseDir }),
      exists(given, { baseDir }),
    ]) {
      const error = await refusal(attempt);
      expect(typeof error).toBe('string');
      expect(error).toContain(given);
    }
    // Where the write would have landed.
    const target = baseDir && !isAbsolute(given) ? resolve(folders.data, given) : resolve(given);
    expect(existsSync(target)).toBe(false);
  });
});

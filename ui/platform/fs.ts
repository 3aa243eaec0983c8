// Files through the shell's fs plugin. Paths are absolute, or relative to a base folder given
// as `baseDir`; the shell refuses anything outside the application's folders (and what the user
// opened to it). Binary content travels as base64 text both ways.
import { invoke } from './core';

/** Per-user folders, by the codes the shell knows them by. */
export enum BaseDirectory {
  Home = 11,
  Temp = 12,
  AppConfig = 13,
  AppData = 14,
  AppLocalData = 15,
  AppCache = 16,
  AppLog = 17,
}

export interface FsOptions {
  baseDir?: BaseDirectory;
}

export interface MkdirOptions extends FsOptions {
  /** Creates missing parents, and succeeds when the folder exists. */
  recursive?: boolean;
}

export interface RemoveOptions extends FsOptions {
  /** Removes a folder with everything in it. */
  recursive?: boolean;
}

export interface WriteFileOptions extends FsOptions {
  /** Adds to the end of the file instead of replacing it. */
  append?: boolean;
  /** False: fail when the file does not exist. Default true. */
  create?: boolean;
}

const BASE64_CODES = Uint8Array.from(
  'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/',
  (letter) => letter.charCodeAt(0),
);
const PAD = 0x3d; // '='

// One pass into a byte buffer, then one decode into a string: no intermediate binary string
// and no argument list that grows with the data, so files of many megabytes encode quickly.
function encodeBase64(bytes: Uint8Array): string {
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  let o = 0;
  let i = 0;
  for (; i + 2 < bytes.length; i += 3) {
    const group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out[o++] = BASE64_CODES[group >>> 18];
    out[o++] = BASE64_CODES[(group >>> 12) & 63];
    out[o++] = BASE64_CODES[(group >>> 6) & 63];
    out[o++] = BASE64_CODES[group & 63];
  }
  const rest = bytes.length - i;
  if (rest > 0) {
    const group = (bytes[i] << 16) | (rest === 2 ? bytes[i + 1] << 8 : 0);
    out[o++] = BASE64_CODES[group >>> 18];
    out[o++] = BASE64_CODES[(group >>> 12) & 63];
    out[o++] = rest === 2 ? BASE64_CODES[(group >>> 6) & 63] : PAD;
    out[o] = PAD;
  }
  return new TextDecoder().decode(out); // plain ASCII
}

function decodeBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function exists(path: string, options: FsOptions = {}): Promise<boolean> {
  return invoke('plugin:fs|exists', { path, options });
}

export function mkdir(path: string, options: MkdirOptions = {}): Promise<void> {
  return invoke('plugin:fs|mkdir', { path, options });
}

/** A file, or an empty folder (any folder with `recursive`); links are removed, not followed. */
export function remove(path: string, options: RemoveOptions = {}): Promise<void> {
  return invoke('plugin:fs|remove', { path, options });
}

export async function readFile(path: string, options: FsOptions = {}): Promise<Uint8Array> {
  const data = await invoke<{ base64: string }>('plugin:fs|read_file', { path, options });
  return decodeBase64(data.base64);
}

/** Replaces the file whole (a reader never sees part of it), unless `append`. */
export function writeFile(
  path: string,
  data: Uint8Array,
  options: WriteFileOptions = {},
): Promise<void> {
  return invoke('plugin:fs|write_file', { path, data: { base64: encodeBase64(data) }, options });
}

/** UTF-8 text without a byte order mark; invalid bytes read as U+FFFD. */
export function readTextFile(path: string, options: FsOptions = {}): Promise<string> {
  return invoke('plugin:fs|read_text_file', { path, options });
}

export function writeTextFile(
  path: string,
  data: string,
  options: WriteFileOptions = {},
): Promise<void> {
  return invoke('plugin:fs|write_text_file', { path, data, options });
}

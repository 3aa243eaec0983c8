// Image files of cards, notes and deck covers: checked, written, read and deleted only here, in
// the folders of whichever storage layout is in force at the moment of each call.
import { BaseDirectory, mkdir, readFile, remove, writeFile } from '@/platform/fs';
import { join } from '@/platform/path';
import {
  DECK_COVER_FOLDER,
  MEDIA_FOLDER,
  resolveMediaPath,
  resolveStorageLayout,
} from './storageLayout';
import { translateOutsideReact } from '@/i18n/documentLanguage';

/** 10 MiB; a file of exactly this size is accepted. */
export const MAX_IMAGE_FILE_SIZE = 10 * 1024 * 1024;

const IMAGE_FILE_EXTENSIONS = Object.freeze({
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/webp': 'webp',
} as const);

export type ImageMimeType = keyof typeof IMAGE_FILE_EXTENSIONS;

export type ImageFolder = typeof MEDIA_FOLDER | typeof DECK_COVER_FOLDER;

export interface StoredImageFile {
  relativePath: string;
  mimeType: string;
  originalName: string;
}

function isImageMimeType(type: string): type is ImageMimeType {
  return Object.hasOwn(IMAGE_FILE_EXTENSIONS, type);
}

/** Checks the reported type (first) and size; `validateImageContent` checks the bytes too. */
export function validateImageFile(file: File): void {
  if (!isImageMimeType(file.type)) {
    throw new Error(translateOutsideReact('imageValidation.unsupportedType'));
  }
  if (file.size > MAX_IMAGE_FILE_SIZE) {
    throw new Error(translateOutsideReact('imageValidation.tooLarge'));
  }
}

/** Whether `bytes` open as a PNG, a JPEG or a WebP file does. */
export function hasImageSignature(bytes: Uint8Array): boolean {
  const starts = (signature: readonly number[], at = 0) =>
    signature.every((byte, index) => bytes[at + index] === byte);
  const ascii = (text: string) => [...text].map((char) => char.charCodeAt(0));
  return (
    starts([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]) ||
    starts([0xff, 0xd8, 0xff]) ||
    (starts(ascii('RIFF')) && starts(ascii('WEBP'), 8))
  );
}

/** Whether the page can decode the file as an image; true where it has no decoder (Node). */
async function decodes(file: File): Promise<boolean> {
  if (typeof createImageBitmap !== 'function') return true;
  try {
    (await createImageBitmap(file)).close();
    return true;
  } catch {
    return false;
  }
}

/**
 * `validateImageFile`, then the content: the file must be a PNG, JPEG or WebP by its first
 * bytes and decode, else it is refused with the unsupported-type text. A text file named
 * "fake.png" was once stored as a cover and as an occlusion image, and shown broken.
 */
export async function validateImageContent(file: File): Promise<void> {
  validateImageFile(file);
  const head = new Uint8Array(await file.slice(0, 12).arrayBuffer());
  if (!hasImageSignature(head) || !(await decodes(file))) {
    throw new Error(translateOutsideReact('imageValidation.unsupportedType'));
  }
}

export async function saveImageFile(file: File, folder: ImageFolder): Promise<StoredImageFile> {
  await validateImageContent(file);
  const layout = await resolveStorageLayout();
  const extension = IMAGE_FILE_EXTENSIONS[file.type as ImageMimeType];
  const fileName = `${crypto.randomUUID()}.${extension}`;
  const relativePath = `${folder}/${fileName}`;
  const bytes = new Uint8Array(await file.arrayBuffer());

  if (layout.mode === 'custom' && layout.rootPath !== null) {
    const folderPath = await join(layout.rootPath, folder);
    await mkdir(folderPath, { recursive: true });
    await writeFile(await join(folderPath, fileName), bytes);
  } else {
    const options = { baseDir: BaseDirectory.AppLocalData };
    await mkdir(folder, { ...options, recursive: true });
    await writeFile(relativePath, bytes, options);
  }
  return { relativePath, mimeType: file.type, originalName: file.name };
}

export async function saveCardImage(
  file: File,
): Promise<Pick<StoredImageFile, 'relativePath' | 'mimeType'>> {
  const { relativePath, mimeType } = await saveImageFile(file, MEDIA_FOLDER);
  return { relativePath, mimeType };
}

export async function readMediaFile(relativePath: string): Promise<Uint8Array> {
  const resolved = await resolveMediaPath(relativePath);
  return resolved.custom
    ? readFile(resolved.path)
    : readFile(resolved.path, { baseDir: BaseDirectory.AppLocalData });
}

/** Never fails: a file that cannot be removed (or is already gone) is only logged. */
export async function removeMediaFile(relativePath: string): Promise<void> {
  try {
    const resolved = await resolveMediaPath(relativePath);
    await (resolved.custom
      ? remove(resolved.path)
      : remove(resolved.path, { baseDir: BaseDirectory.AppLocalData }));
  } catch (error) {
    console.warn('[KORVAN Dedod] Image file could not be removed:', relativePath, error);
  }
}

// Writing notes: each function builds the content and card variants, adds fresh ids and the
// current time and calls one backend note command, which writes the note, its cards and (for
// image occlusion) its image row in one transaction. A rejected command passes its German text
// on unchanged.
import { removeMediaFile, saveCardImage } from '@/data/imageFiles';
import { trimWhiteSpace } from '@/data/whiteSpace';
import { writeToCollection } from '@/data/collectionWrites';
import { invoke } from '@/platform/core';
import { prepareClozeNote, type ClozeContent } from './cloze';
import {
  buildOcclusionVariants,
  parseOcclusionContent,
  type ImageOcclusionContent,
} from './imageOcclusion';
import {
  finalizeMultipleChoice,
  multipleChoiceBack,
  type MultipleChoiceContent,
} from './multipleChoice';
import { newId, type BasicContent, type VariantInput } from './noteTypes';
import { prepareReverseNote, type ReverseContent } from './reverse';
import { normalizeTypedRecall, type TypedRecallInput } from './typedRecall';

export type SingleCardType = 'basic' | 'typed-recall' | 'multiple-choice';

/** The answer of `create_single_card_note`; front and back as stored (trimmed). */
export interface SingleCardRecord {
  id: string;
  noteId: string;
  deckId: string;
  front: string;
  back: string;
  createdAt: string;
}

/** One card of a multi-card create, in the order of the variants sent. */
export interface MultiCardRecord extends SingleCardRecord {
  templateKey: string;
}

export type ClozeCardRecord = MultiCardRecord;
export type ReverseCardRecord = MultiCardRecord;
export type ImageOcclusionCardRecord = MultiCardRecord;

/** One image row of a note, as the backend stores it in `note_media`. */
export interface NoteMediaInput {
  id: string;
  role: string;
  relativePath: string;
  mimeType: string;
  originalName: string;
  sortOrder: number;
}

/**
 * One image a note command writes onto a card side with the note, in its transaction; the file
 * is in the media folder before the call (`stageCardImages`).
 */
export interface CardMediaInput {
  id: string;
  side: 'front' | 'back';
  relativePath: string;
  mimeType: string;
  originalName: string;
}

export const OCCLUSION_SOURCE_ROLE = 'image-occlusion-source';
export const OCCLUSION_NEEDS_IMAGE = 'Image occlusion requires an image.';

export interface CreatedNote<Content, Records = MultiCardRecord[]> {
  records: Records;
  content: Content;
}

function now(): string {
  return new Date().toISOString();
}

/**
 * Calls a note command with the database path of the layout in force, once no restore or
 * storage move holds the collection.
 */
function callNoteCommand<T>(command: string, args: Record<string, unknown>): Promise<T> {
  return writeToCollection((databasePath) => invoke<T>(command, { databasePath, ...args }));
}

// ---- single-card notes

export interface SingleCardNoteInput {
  type: SingleCardType;
  templateKey: string;
  deckId: string;
  contentJson: string;
  front: string;
  back: string;
  /** Images of the card, written with the note. */
  cardMedia?: readonly CardMediaInput[];
}

export interface SingleCardNoteUpdate extends Omit<SingleCardNoteInput, 'deckId'> {
  cardId: string;
}

export function createSingleCardNote(input: SingleCardNoteInput): Promise<SingleCardRecord> {
  return callNoteCommand<SingleCardRecord>('create_single_card_note', {
    cardId: newId(),
    noteId: newId(),
    deckId: input.deckId,
    cardType: input.type,
    templateKey: input.templateKey,
    contentJson: input.contentJson,
    front: input.front,
    back: input.back,
    createdAt: now(),
    cardMedia: input.cardMedia ?? null,
  });
}

/** The backend gives a card without a note one with `fallbackNoteId`, so it is new every time. */
export async function updateSingleCardNote(input: SingleCardNoteUpdate): Promise<void> {
  await callNoteCommand<null>('update_single_card_note', {
    cardId: input.cardId,
    fallbackNoteId: newId(),
    cardType: input.type,
    templateKey: input.templateKey,
    contentJson: input.contentJson,
    front: input.front,
    back: input.back,
    updatedAt: now(),
    cardMedia: input.cardMedia ?? null,
  });
}

export function basicNote(front: string, back: string) {
  const content: BasicContent = { front: trimWhiteSpace(front), back: trimWhiteSpace(back) };
  return {
    type: 'basic',
    templateKey: 'basic',
    contentJson: JSON.stringify(content),
    front: content.front,
    back: content.back,
  } as const;
}

/** Blank texts are not refused here: the callers decide what they accept. */
export function createBasicCard(
  deckId: string,
  front: string,
  back: string,
  cardMedia?: readonly CardMediaInput[],
): Promise<SingleCardRecord> {
  return createSingleCardNote({ deckId, ...basicNote(front, back), cardMedia });
}

export function updateBasicCard(
  cardId: string,
  front: string,
  back: string,
  cardMedia?: readonly CardMediaInput[],
): Promise<void> {
  return updateSingleCardNote({ cardId, ...basicNote(front, back), cardMedia });
}

export function typedRecallNote(input: TypedRecallInput) {
  const content = normalizeTypedRecall(input);
  return {
    type: 'typed-recall',
    templateKey: 'typed-recall',
    contentJson: JSON.stringify(content),
    front: content.prompt,
    back: content.expectedAnswer,
  } as const;
}

export function createTypedRecallNote(
  deckId: string,
  input: TypedRecallInput,
  cardMedia?: readonly CardMediaInput[],
): Promise<SingleCardRecord> {
  return createSingleCardNote({ deckId, ...typedRecallNote(input), cardMedia });
}

export function updateTypedRecallNote(
  cardId: string,
  input: TypedRecallInput,
  cardMedia?: readonly CardMediaInput[],
): Promise<void> {
  return updateSingleCardNote({ cardId, ...typedRecallNote(input), cardMedia });
}

/** Throws "Multiple Choice is incomplete." before any call. */
export function multipleChoiceNote(value: unknown) {
  const content = finalizeMultipleChoice(value);
  return {
    content,
    note: {
      type: 'multiple-choice',
      templateKey: 'multiple-choice',
      contentJson: JSON.stringify(content),
      front: content.prompt,
      back: multipleChoiceBack(content),
    },
  } as const;
}

export async function createMultipleChoiceNote(
  deckId: string,
  value: unknown,
  cardMedia?: readonly CardMediaInput[],
): Promise<{ record: SingleCardRecord; content: MultipleChoiceContent }> {
  const { content, note } = multipleChoiceNote(value);
  const record = await createSingleCardNote({ deckId, ...note, cardMedia });
  return { record, content };
}

export async function updateMultipleChoiceNote(
  cardId: string,
  value: unknown,
  cardMedia?: readonly CardMediaInput[],
): Promise<void> {
  const { note } = multipleChoiceNote(value);
  await updateSingleCardNote({ cardId, ...note, cardMedia });
}

// ---- cloze and reverse notes

export async function createClozeNote(
  deckId: string,
  text: string,
  cardMedia?: readonly CardMediaInput[],
): Promise<CreatedNote<ClozeContent>> {
  const { content, variants } = prepareClozeNote(text);
  const records = await createMultiCardNote('create_cloze_note', deckId, content, variants, {
    cardMedia: cardMedia ?? null,
  });
  return { records, content };
}

/**
 * The card ids are fresh: the backend keeps the card of every key still present and uses them
 * for new keys only.
 */
export async function updateClozeNote(
  cardId: string,
  text: string,
  cardMedia?: readonly CardMediaInput[],
): Promise<void> {
  const { content, variants } = prepareClozeNote(text);
  await updateMultiCardNote('update_cloze_note', cardId, content, variants, {
    cardMedia: cardMedia ?? null,
  });
}

export async function createReverseNote(
  deckId: string,
  sideA: string,
  sideB: string,
  cardMedia?: readonly CardMediaInput[],
): Promise<CreatedNote<ReverseContent>> {
  const { content, variants } = prepareReverseNote(sideA, sideB);
  const records = await createMultiCardNote('create_reverse_note', deckId, content, variants, {
    cardMedia: cardMedia ?? null,
  });
  return { records, content };
}

export async function updateReverseNote(
  cardId: string,
  sideA: string,
  sideB: string,
  cardMedia?: readonly CardMediaInput[],
): Promise<void> {
  const { content, variants } = prepareReverseNote(sideA, sideB);
  await updateMultiCardNote('update_reverse_note', cardId, content, variants, {
    cardMedia: cardMedia ?? null,
  });
}

function createMultiCardNote(
  command: string,
  deckId: string,
  content: unknown,
  variants: readonly VariantInput[],
  extra: Record<string, unknown> = {},
): Promise<MultiCardRecord[]> {
  return callNoteCommand<MultiCardRecord[]>(command, {
    noteId: newId(),
    deckId,
    contentJson: JSON.stringify(content),
    ...extra,
    variants,
    createdAt: now(),
  });
}

function updateMultiCardNote<T = null>(
  command: string,
  cardId: string,
  content: unknown,
  variants: readonly VariantInput[],
  extra: Record<string, unknown> = {},
): Promise<T> {
  return callNoteCommand<T>(command, {
    cardId,
    contentJson: JSON.stringify(content),
    ...extra,
    variants,
    updatedAt: now(),
  });
}

// ---- image-occlusion notes

export interface StagedImage {
  asset: NoteMediaInput;
  /** Removes the stored file again; never fails (failures are only logged). */
  cleanUp: () => Promise<void>;
}

/** Stores the chosen image in the media folder; an invalid image throws and stores nothing. */
export async function stageOcclusionImage(file: File): Promise<StagedImage> {
  const stored = await saveCardImage(file);
  return {
    asset: {
      id: newId(),
      role: OCCLUSION_SOURCE_ROLE,
      relativePath: stored.relativePath,
      mimeType: stored.mimeType,
      originalName: file.name,
      sortOrder: 0,
    },
    cleanUp: () => removeMediaFile(stored.relativePath),
  };
}

/** The image is on disk before the backend writes its row, and removed again if that fails. */
export async function createImageOcclusionNote(
  deckId: string,
  contentJson: string,
  imageFile: File | null,
): Promise<CreatedNote<ImageOcclusionContent>> {
  if (!imageFile) throw new Error(OCCLUSION_NEEDS_IMAGE);
  const staged = await stageOcclusionImage(imageFile);
  try {
    const content = { ...parseOcclusionContent(contentJson), imageAssetId: staged.asset.id };
    const variants = buildOcclusionVariants(content);
    const records = await createMultiCardNote(
      'create_image_occlusion_note',
      deckId,
      content,
      variants,
      { asset: staged.asset },
    );
    return { records, content };
  } catch (error) {
    await staged.cleanUp();
    throw error;
  }
}

/**
 * With a new image the old file is removed only once the backend has replaced its row and
 * named it; a failed update removes the new file and leaves the old image in use.
 */
export async function updateImageOcclusionNote(
  cardId: string,
  contentJson: string,
  imageFile: File | null,
): Promise<void> {
  const parsed = parseOcclusionContent(contentJson);
  if (!imageFile && parsed.imageAssetId === '') throw new Error(OCCLUSION_NEEDS_IMAGE);
  const staged = imageFile ? await stageOcclusionImage(imageFile) : null;
  let replacedPath: string | null;
  try {
    const content = staged ? { ...parsed, imageAssetId: staged.asset.id } : parsed;
    const variants = buildOcclusionVariants(content);
    replacedPath = await updateMultiCardNote<string | null>(
      'update_image_occlusion_note',
      cardId,
      content,
      variants,
      { replacementAsset: staged?.asset ?? null },
    );
  } catch (error) {
    await staged?.cleanUp();
    throw error;
  }
  if (staged && replacedPath) await removeMediaFile(replacedPath);
}

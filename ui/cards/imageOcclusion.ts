// Image-occlusion content: one source image with rectangular masks; each mask is one card whose
// answer is the mask's label. Positions and sizes are fractions of the image, so the masks fit
// any displayed size.
import {
  isRecord,
  newId,
  parseJsonText,
  textOr,
  type ImageOcclusionVariantInput,
} from './noteTypes';

export type OcclusionMode = 'hide-one' | 'hide-all';

export interface OcclusionMask {
  id: string;
  x: number;
  y: number;
  width: number;
  height: number;
  label: string;
  /** Absent when the mask has no hint. */
  hint?: string;
}

export interface ImageOcclusionContent {
  /** The `note_media` row holding the image; empty while a draft has no stored image. */
  imageAssetId: string;
  masks: OcclusionMask[];
  mode: OcclusionMode;
  prompt: string;
}

export interface OcclusionCardSide {
  maskId: string;
  templateKey: string;
  front: string;
  back: string;
}

export const MASK_TEMPLATE_PREFIX = 'mask:';
export const OCCLUSION_NEEDS_MASK = 'Image occlusion requires at least one mask.';

/** A new record on every call, so that no editor shares its mask list with another. */
export function defaultOcclusionContent(): ImageOcclusionContent {
  return { imageAssetId: '', masks: [], mode: 'hide-all', prompt: '' };
}

export function clampUnit(value: number): number {
  return Math.min(1, Math.max(0, value));
}

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/**
 * A mask cut back to stay inside the image (never moved), or null for an entry that is not a
 * complete mask or has no area left.
 */
export function normalizeOcclusionMask(entry: unknown): OcclusionMask | null {
  if (!isRecord(entry)) return null;
  const { id, x, y, width, height, label, hint } = entry;
  if (typeof id !== 'string' || typeof label !== 'string') return null;
  if (!isNumber(x) || !isNumber(y) || !isNumber(width) || !isNumber(height)) return null;
  const left = clampUnit(x);
  const top = clampUnit(y);
  const mask: OcclusionMask = {
    id,
    x: left,
    y: top,
    width: Math.min(clampUnit(width), 1 - left),
    height: Math.min(clampUnit(height), 1 - top),
    label,
  };
  if (mask.width <= 0 || mask.height <= 0) return null;
  if (typeof hint === 'string') mask.hint = hint;
  return mask;
}

/** A record with defaults from any value; an object without a mode reads as "hide-one". */
export function normalizeOcclusionContent(value: unknown): ImageOcclusionContent {
  if (!isRecord(value)) return defaultOcclusionContent();
  const masks = Array.isArray(value.masks)
    ? value.masks.map(normalizeOcclusionMask).filter((mask): mask is OcclusionMask => mask !== null)
    : [];
  return {
    imageAssetId: textOr(value.imageAssetId, ''),
    masks,
    mode: value.mode === 'hide-all' ? 'hide-all' : 'hide-one',
    prompt: textOr(value.prompt, ''),
  };
}

export function serializeOcclusionContent(value: unknown): string {
  return JSON.stringify(normalizeOcclusionContent(value));
}

export function parseOcclusionContent(jsonText: string): ImageOcclusionContent {
  const parsed = parseJsonText(jsonText);
  return parsed === undefined ? defaultOcclusionContent() : normalizeOcclusionContent(parsed);
}

/** The editor's completeness rule: an image (stored or waiting) and only labelled masks. */
export function isValidOcclusion(
  content: ImageOcclusionContent,
  hasPendingImage: boolean,
): boolean {
  return (
    (hasPendingImage || content.imageAssetId.trim() !== '') &&
    content.masks.length > 0 &&
    content.masks.every((mask) => mask.label.trim() !== '')
  );
}

/** Per mask, in order: the prompt (or "Image occlusion <n>") as front, the label as back. */
export function occlusionCardSides(content: ImageOcclusionContent): OcclusionCardSide[] {
  const prompt = content.prompt.trim();
  return content.masks.map((mask, index) => ({
    maskId: mask.id,
    templateKey: `${MASK_TEMPLATE_PREFIX}${mask.id}`,
    front: prompt !== '' ? prompt : `Image occlusion ${index + 1}`,
    back: mask.label.trim(),
  }));
}

/** Duplicate mask ids are left to the backend, which refuses duplicate template keys. */
export function buildOcclusionVariants(
  content: ImageOcclusionContent,
): ImageOcclusionVariantInput[] {
  if (content.masks.length === 0) throw new Error(OCCLUSION_NEEDS_MASK);
  return occlusionCardSides(content).map(({ templateKey, front, back }) => ({
    cardId: newId(),
    templateKey,
    front,
    back,
  }));
}

export function parseMaskTemplateKey(key: string): string | null {
  if (!key.startsWith(MASK_TEMPLATE_PREFIX)) return null;
  const id = key.slice(MASK_TEMPLATE_PREFIX.length);
  return id === '' ? null : id;
}

// Mask geometry on the canvas. Every value is a fraction of the image's width or height, so the
// same numbers hold at any zoom and any displayed size.

/** Smallest width and height of a drawn or resized mask. */
export const MIN_MASK_SIZE = 0.015;
export const ZOOM_MIN = 1;
export const ZOOM_MAX = 3;
export const ZOOM_STEP = 0.25;

export interface Point {
  x: number;
  y: number;
}

export interface MaskBox {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type ResizeHandleId = 'nw' | 'n' | 'ne' | 'e' | 'se' | 's' | 'sw' | 'w';

export interface ResizeHandle {
  id: ResizeHandleId;
  /** Centre of the handle as a fraction of the mask's box. */
  left: number;
  top: number;
  cursor: string;
}

export const RESIZE_HANDLES: readonly ResizeHandle[] = Object.freeze([
  { id: 'nw', left: 0, top: 0, cursor: 'nwse-resize' },
  { id: 'n', left: 0.5, top: 0, cursor: 'ns-resize' },
  { id: 'ne', left: 1, top: 0, cursor: 'nesw-resize' },
  { id: 'e', left: 1, top: 0.5, cursor: 'ew-resize' },
  { id: 'se', left: 1, top: 1, cursor: 'nwse-resize' },
  { id: 's', left: 0.5, top: 1, cursor: 'ns-resize' },
  { id: 'sw', left: 0, top: 1, cursor: 'nesw-resize' },
  { id: 'w', left: 0, top: 0.5, cursor: 'ew-resize' },
]);

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

export function clampZoom(zoom: number): number {
  return clamp(zoom, ZOOM_MIN, ZOOM_MAX);
}

/**
 * The pointer as a fraction of the element's on-screen box. That box already includes the zoom,
 * and clamping keeps every point on the image.
 */
export function pointerToNormalized(element: Element, clientX: number, clientY: number): Point {
  const rect = element.getBoundingClientRect();
  const fraction = (offset: number, size: number) => (size > 0 ? clamp(offset / size, 0, 1) : 0);
  return {
    x: fraction(clientX - rect.left, rect.width),
    y: fraction(clientY - rect.top, rect.height),
  };
}

/** The box spanned by two points, whichever corner the drag started from. */
export function rectFromPoints(a: Point, b: Point): MaskBox {
  return {
    x: Math.min(a.x, b.x),
    y: Math.min(a.y, b.y),
    width: Math.abs(a.x - b.x),
    height: Math.abs(a.y - b.y),
  };
}

/** Shifted by the pointer's travel and stopped at the image's edges; the size never changes. */
export function moveMask(box: MaskBox, start: Point, current: Point): MaskBox {
  return {
    x: clamp(box.x + current.x - start.x, 0, 1 - box.width),
    y: clamp(box.y + current.y - start.y, 0, 1 - box.height),
    width: box.width,
    height: box.height,
  };
}

/**
 * The handle's edges follow the point; the opposite edges stay. An edge stops MIN_MASK_SIZE
 * short of its opposite, so the box can neither turn inside out nor vanish.
 */
export function resizeMask(box: MaskBox, handle: ResizeHandleId, point: Point): MaskBox {
  let left = box.x;
  let top = box.y;
  let right = box.x + box.width;
  let bottom = box.y + box.height;
  if (handle.includes('w')) left = clamp(point.x, 0, right - MIN_MASK_SIZE);
  if (handle.includes('e')) right = clamp(point.x, left + MIN_MASK_SIZE, 1);
  if (handle.includes('n')) top = clamp(point.y, 0, bottom - MIN_MASK_SIZE);
  if (handle.includes('s')) bottom = clamp(point.y, top + MIN_MASK_SIZE, 1);
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/** Whether a drawn box is large enough to become a mask. */
export function isLargeEnough(box: MaskBox): boolean {
  return box.width >= MIN_MASK_SIZE && box.height >= MIN_MASK_SIZE;
}

export interface Size {
  width: number;
  height: number;
}

/**
 * The size an image of `natural` size shows at: scaled down, never up, to fit within the
 * limits, keeping its proportions. A limit of 0 or less is not known yet and does not limit.
 */
export function fitImage(natural: Size, maxWidth: number, maxHeight: number): Size {
  const widthScale = maxWidth > 0 ? maxWidth / natural.width : 1;
  const heightScale = maxHeight > 0 ? maxHeight / natural.height : 1;
  const scale = Math.min(1, widthScale, heightScale);
  return { width: natural.width * scale, height: natural.height * scale };
}

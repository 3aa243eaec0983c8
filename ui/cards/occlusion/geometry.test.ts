import { describe, expect, it } from 'vitest';
import {
  fitImage,
  MIN_MASK_SIZE,
  clampZoom,
  isLargeEnough,
  moveMask,
  pointerToNormalized,
  rectFromPoints,
  resizeMask,
  type MaskBox,
  type Point,
  type ResizeHandleId,
} from './geometry';

const close = (box: MaskBox) =>
  Object.fromEntries(Object.entries(box).map(([key, value]) => [key, Number(value.toFixed(6))]));

/** An element whose on-screen box is the given one (as a zoomed canvas reports it). */
function elementAt(left: number, top: number, width: number, height: number): Element {
  return { getBoundingClientRect: () => ({ left, top, width, height }) } as unknown as Element;
}

describe('pointerToNormalized', () => {
  // Guards: points taken against the unzoomed size, and drags that leave the image.
  it.each([
    {
      name: 'inside, unzoomed',
      rect: [10, 20, 200, 100],
      at: [60, 45],
      want: { x: 0.25, y: 0.25 },
    },
    {
      name: 'inside, zoomed 2×',
      rect: [10, 20, 400, 200],
      at: [110, 70],
      want: { x: 0.25, y: 0.25 },
    },
    { name: 'left of and above', rect: [10, 20, 200, 100], at: [-50, 0], want: { x: 0, y: 0 } },
    { name: 'right of and below', rect: [10, 20, 200, 100], at: [900, 900], want: { x: 1, y: 1 } },
    {
      name: 'zoomed and scrolled off',
      rect: [-300, -100, 600, 300],
      at: [0, 50],
      want: { x: 0.5, y: 0.5 },
    },
  ])('$name', ({ rect, at, want }) => {
    const [left, top, width, height] = rect;
    expect(pointerToNormalized(elementAt(left, top, width, height), at[0], at[1])).toEqual(want);
  });
});

describe('rectFromPoints', () => {
  // Guards: a drag from bottom right to top left making a negative or shifted box.
  it.each<[string, Point, Point]>([
    ['top left to bottom right', { x: 0.1, y: 0.2 }, { x: 0.5, y: 0.6 }],
    ['bottom right to top left', { x: 0.5, y: 0.6 }, { x: 0.1, y: 0.2 }],
    ['bottom left to top right', { x: 0.1, y: 0.6 }, { x: 0.5, y: 0.2 }],
  ])('%s makes the same box', (_, a, b) => {
    expect(close(rectFromPoints(a, b))).toEqual({ x: 0.1, y: 0.2, width: 0.4, height: 0.4 });
  });
});

describe('isLargeEnough', () => {
  it.each([
    { width: 0.015, height: 0.015, large: true },
    { width: 0.5, height: 0.014, large: false },
    { width: 0.014, height: 0.5, large: false },
    { width: 0, height: 0, large: false },
  ])('$width × $height → $large', ({ width, height, large }) => {
    expect(isLargeEnough({ x: 0, y: 0, width, height })).toBe(large);
  });
});

describe('moveMask', () => {
  const box = { x: 0.2, y: 0.3, width: 0.2, height: 0.1 };
  // Guards: a mask pushed out of the image, or squeezed at an edge.
  it.each<[string, Point, MaskBox]>([
    ['by the pointer travel', { x: 0.4, y: 0.4 }, { x: 0.3, y: 0.4, width: 0.2, height: 0.1 }],
    ['stops at the right edge', { x: 1, y: 0.3 }, { x: 0.8, y: 0.3, width: 0.2, height: 0.1 }],
    ['stops at the left and top edges', { x: 0, y: 0 }, { x: 0, y: 0, width: 0.2, height: 0.1 }],
    ['stops at the bottom edge', { x: 0.3, y: 1 }, { x: 0.2, y: 0.9, width: 0.2, height: 0.1 }],
  ])('%s', (_, current, want) => {
    expect(close(moveMask(box, { x: 0.3, y: 0.3 }, current))).toEqual(want);
  });
});

describe('resizeMask', () => {
  const box = { x: 0.2, y: 0.2, width: 0.4, height: 0.4 };
  // Guards: an inside-out box, one shrunk below the minimum, or the opposite edge moving.
  it.each<[ResizeHandleId, Point, MaskBox]>([
    ['se', { x: 0.9, y: 0.7 }, { x: 0.2, y: 0.2, width: 0.7, height: 0.5 }],
    ['nw', { x: 0.1, y: 0.1 }, { x: 0.1, y: 0.1, width: 0.5, height: 0.5 }],
    ['n', { x: 0.9, y: 0.3 }, { x: 0.2, y: 0.3, width: 0.4, height: 0.3 }],
    ['e', { x: 0.5, y: 0.9 }, { x: 0.2, y: 0.2, width: 0.3, height: 0.4 }],
    [
      'w',
      { x: 0.95, y: 0.3 },
      { x: 0.6 - MIN_MASK_SIZE, y: 0.2, width: MIN_MASK_SIZE, height: 0.4 },
    ],
    ['e', { x: 0, y: 0.3 }, { x: 0.2, y: 0.2, width: MIN_MASK_SIZE, height: 0.4 }],
    ['s', { x: 0.3, y: 0 }, { x: 0.2, y: 0.2, width: 0.4, height: MIN_MASK_SIZE }],
    ['n', { x: 0.3, y: 1 }, { x: 0.2, y: 0.6 - MIN_MASK_SIZE, width: 0.4, height: MIN_MASK_SIZE }],
    ['ne', { x: 1.4, y: -0.5 }, { x: 0.2, y: 0, width: 0.8, height: 0.6 }],
    ['sw', { x: -1, y: 2 }, { x: 0, y: 0.2, width: 0.6, height: 0.8 }],
  ])('%s to %o', (handle, point, want) => {
    expect(close(resizeMask(box, handle, point))).toEqual(close(want));
  });
});

describe('clampZoom', () => {
  it.each([
    [0.5, 1],
    [1, 1],
    [2.25, 2.25],
    [3, 3],
    [3.25, 3],
  ])('%d → %d', (zoom, want) => {
    expect(clampZoom(zoom)).toBe(want);
  });
});

describe('fitImage', () => {
  it.each([
    { natural: [600, 400], limits: [800, 470], shown: [600, 400] },
    { natural: [1200, 400], limits: [600, 470], shown: [600, 200] },
    { natural: [600, 940], limits: [800, 470], shown: [300, 470] },
    { natural: [120, 80], limits: [0, 470], shown: [120, 80] },
  ])('$natural within $limits shows at $shown, never enlarged', ({ natural, limits, shown }) => {
    const size = fitImage({ width: natural[0], height: natural[1] }, limits[0], limits[1]);
    expect([size.width, size.height]).toEqual(shown);
  });
});

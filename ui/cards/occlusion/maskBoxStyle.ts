import type { CSSProperties } from 'react';
import type { MaskBox } from './geometry';

/** A box placed and sized in percent of its frame, from its fractions. */
export function boxStyle(box: MaskBox): CSSProperties {
  return {
    left: `${box.x * 100}%`,
    top: `${box.y * 100}%`,
    width: `${box.width * 100}%`,
    height: `${box.height * 100}%`,
  };
}

// Which masks an occlusion image covers in each of its states, and how each box looks.
import type { OcclusionMode } from '../imageOcclusion';

export type OcclusionState = 'question' | 'answer' | 'overview';

/** Nothing is drawn for a mask whose look is "hidden". */
export type MaskLook = 'covered-active' | 'covered' | 'active' | 'outline' | 'hidden';

/**
 * The question covers the tested mask (and in "hide-all" every other one); the answer uncovers
 * only the tested mask; the overview covers nothing and outlines every mask.
 */
export function maskLook(state: OcclusionState, mode: OcclusionMode, active: boolean): MaskLook {
  const covered =
    state === 'question' ? mode === 'hide-all' || active : state === 'answer' ? !active : false;
  if (covered) return active ? 'covered-active' : 'covered';
  if (state === 'overview') return active ? 'active' : 'outline';
  if (state === 'answer' && active) return 'active';
  return 'hidden';
}

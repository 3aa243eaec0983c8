import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { OcclusionMask, OcclusionMode } from '../imageOcclusion';
import { OcclusionImage } from './OcclusionImage';
import type { OcclusionState } from './maskCovering';

const masks: OcclusionMask[] = ['a', 'b', 'c'].map((id, index) => ({
  id,
  x: index * 0.3,
  y: 0.1,
  width: 0.2,
  height: 0.2,
  label: id.toUpperCase(),
}));

/** The drawn boxes as "number:look", in drawing order; masks without a box are absent. */
function boxes(state: OcclusionState, mode: OcclusionMode, active: string | null): string[] {
  const { unmount } = render(
    <OcclusionImage
      source="blob:test"
      masks={masks}
      activeMaskId={active}
      mode={mode}
      state={state}
    />,
  );
  const drawn = screen
    .queryAllByTestId('occlusion-box')
    .map((box) => `${box.textContent}:${box.dataset.look}`);
  unmount();
  return drawn;
}

describe('OcclusionImage', () => {
  // Guards: the question giving away other areas in "hide-all", or the answer showing areas
  // that belong to other cards.
  it.each<[OcclusionState, OcclusionMode, string[]]>([
    ['question', 'hide-one', ['2:covered-active']],
    ['question', 'hide-all', ['1:covered', '2:covered-active', '3:covered']],
    ['answer', 'hide-one', ['1:covered', '2:active', '3:covered']],
    ['answer', 'hide-all', ['1:covered', '2:active', '3:covered']],
    ['overview', 'hide-one', ['1:outline', '2:active', '3:outline']],
    ['overview', 'hide-all', ['1:outline', '2:active', '3:outline']],
  ])('%s in mode %s with mask 2 active', (state, mode, want) => {
    expect(boxes(state, mode, 'b')).toEqual(want);
  });

  it('without an active mask: the question covers all in "hide-all", the answer everything', () => {
    expect(boxes('question', 'hide-one', null)).toEqual([]);
    expect(boxes('question', 'hide-all', null)).toEqual(['1:covered', '2:covered', '3:covered']);
    expect(boxes('answer', 'hide-one', null)).toEqual(['1:covered', '2:covered', '3:covered']);
  });

  it('places the boxes in percent of the image and lets the pointer through', () => {
    render(
      <OcclusionImage
        source="blob:test"
        masks={masks}
        activeMaskId="c"
        mode="hide-all"
        state="question"
      />,
    );
    const third = screen.getAllByTestId('occlusion-box')[2];
    expect(third.style.left).toBe('60%');
    expect(third.style.width).toBe('20%');
    expect(third.className).toContain('pointer-events-none');
  });
});

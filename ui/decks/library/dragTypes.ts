// Reading the drag data of the library: which of the two kinds a drag carries.
import type { DragEvent } from 'react';
import { DECK_DRAG_TYPE, SUBJECT_AREA_DRAG_TYPE } from '../model';

export { DECK_DRAG_TYPE, SUBJECT_AREA_DRAG_TYPE };

export const carries = (event: DragEvent, type: string): boolean =>
  Array.from(event.dataTransfer.types).includes(type);

export type DropPosition = 'before' | 'after';

/** "before" above the element's vertical middle, else "after". */
export function dropPosition(event: DragEvent<HTMLElement>): DropPosition {
  const rect = event.currentTarget.getBoundingClientRect();
  return event.clientY < rect.top + rect.height / 2 ? 'before' : 'after';
}

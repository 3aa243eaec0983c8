// The open content of the floating pieces (select, tooltip, popover): the part's popup on the
// kit's surface, mounted in the body above the page and placed against its trigger.
import type { ComponentType, ReactNode } from 'react';
import { withClasses, type WithStringClass } from './classProps';
import { cn } from './cn';

/** Placement against the trigger, passed to the part's positioner. */
export interface PopupPlacement {
  side?: 'top' | 'bottom' | 'left' | 'right';
  align?: 'start' | 'center' | 'end';
  /** Distance from the trigger in pixels. */
  sideOffset?: number;
}

const POPUP_SURFACE =
  'rounded-xl border bg-popover text-popover-foreground shadow-lg outline-none transition-[opacity,transform] data-[ending-style]:scale-95 data-[ending-style]:opacity-0 data-[starting-style]:scale-95 data-[starting-style]:opacity-0';

interface FloatingParts<P> {
  Portal: ComponentType<{ children?: ReactNode }>;
  Positioner: ComponentType<PopupPlacement & { className?: string; children?: ReactNode }>;
  Popup: ComponentType<P>;
}

export function floatingContent<P extends object>(
  { Portal, Positioner, Popup }: FloatingParts<P>,
  look: { slot: string; classes: string; sideOffset: number },
) {
  const StyledPopup = withClasses(Popup, look.slot, cn(POPUP_SURFACE, look.classes));
  function Content({
    side,
    align,
    sideOffset = look.sideOffset,
    ...props
  }: WithStringClass<P> & PopupPlacement) {
    return (
      <Portal>
        <Positioner side={side} align={align} sideOffset={sideOffset} className="z-50">
          {/* What is left once the placement is taken out is the popup's own props. */}
          <StyledPopup {...(props as WithStringClass<P>)} />
        </Positioner>
      </Portal>
    );
  }
  return Content;
}

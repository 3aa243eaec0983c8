import { Tooltip as TooltipPrimitive } from '@base-ui/react/tooltip';
import { floatingContent } from './popup';

/** Shares the opening delay among the tooltips inside it. */
export const TooltipProvider = TooltipPrimitive.Provider;
export const Tooltip = TooltipPrimitive.Root;
export const TooltipTrigger = TooltipPrimitive.Trigger;

export const TooltipContent = floatingContent(TooltipPrimitive, {
  slot: 'tooltip-content',
  classes: 'max-w-xs px-2.5 py-1.5 text-xs',
  sideOffset: 6,
});

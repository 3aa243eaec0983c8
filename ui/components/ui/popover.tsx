import { Popover as PopoverPrimitive } from '@base-ui/react/popover';
import { withClasses } from './classProps';
import { floatingContent } from './popup';

export const Popover = PopoverPrimitive.Root;
export const PopoverTrigger = PopoverPrimitive.Trigger;
export const PopoverClose = PopoverPrimitive.Close;

export const PopoverContent = floatingContent(PopoverPrimitive, {
  slot: 'popover-content',
  classes: 'flex w-72 flex-col gap-2 p-4',
  sideOffset: 6,
});

export const PopoverTitle = withClasses(
  PopoverPrimitive.Title,
  'popover-title',
  'text-sm font-semibold',
);

export const PopoverDescription = withClasses(
  PopoverPrimitive.Description,
  'popover-description',
  'text-sm text-muted-foreground',
);

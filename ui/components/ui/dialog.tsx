import { Dialog as DialogPrimitive } from '@base-ui/react/dialog';
import { withClasses, type WithStringClass } from './classProps';
import { cn } from './cn';

export const Dialog = DialogPrimitive.Root;
export const DialogTrigger = DialogPrimitive.Trigger;
export const DialogClose = DialogPrimitive.Close;

/** The dialog's box over a dimmed backdrop, centred in the window and portalled to the body. */
export function DialogContent({
  className,
  ...props
}: WithStringClass<DialogPrimitive.Popup.Props>) {
  return (
    <DialogPrimitive.Portal>
      <DialogPrimitive.Backdrop
        data-slot="dialog-backdrop"
        className="fixed inset-0 z-50 bg-black/50 transition-opacity data-[ending-style]:opacity-0 data-[starting-style]:opacity-0"
      />
      <DialogPrimitive.Popup
        data-slot="dialog-content"
        className={cn(
          'fixed top-1/2 left-1/2 z-50 flex max-h-[calc(100vh-4rem)] w-[min(32rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 flex-col gap-4',
          'overflow-y-auto rounded-2xl border bg-popover p-6 text-popover-foreground shadow-xl outline-none',
          'transition-all data-[ending-style]:scale-95 data-[ending-style]:opacity-0 data-[starting-style]:scale-95 data-[starting-style]:opacity-0',
          className,
        )}
        {...props}
      />
    </DialogPrimitive.Portal>
  );
}

export const DialogTitle = withClasses(
  DialogPrimitive.Title,
  'dialog-title',
  'text-lg font-semibold',
);

export const DialogDescription = withClasses(
  DialogPrimitive.Description,
  'dialog-description',
  'text-sm text-muted-foreground',
);

import type { ComponentType } from 'react';
import { cn } from './cn';

/**
 * The kit's pieces take `className` as a plain string, merged with their own classes; Base UI
 * would also take a function of the part's state, which nothing here needs.
 */
export type WithStringClass<P> = Omit<P, 'className'> & { className?: string };

/**
 * A Base UI part with the kit's classes (the caller's merged over them) and its `data-slot`,
 * for the pieces that add nothing else.
 */
export function withClasses<P extends object>(
  Part: ComponentType<P>,
  slot: string,
  classes: string,
) {
  function Styled({ className, ...props }: WithStringClass<P>) {
    // The rest is P without className; TypeScript cannot see that putting it back gives P.
    const partProps = {
      ...props,
      'data-slot': slot,
      className: cn(classes, className),
    } as unknown as P;
    return <Part {...partProps} />;
  }
  Styled.displayName = slot;
  return Styled;
}

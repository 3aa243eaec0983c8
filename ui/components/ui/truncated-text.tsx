// A name that may be longer than its room: cut with an ellipsis where it does not fit, the whole
// of it on hover, and the whole of it to assistive technology (the cut is only drawn).
import type { ElementType } from 'react';
import { cn } from './cn';

export interface TruncatedTextProps {
  text: string;
  /** Lines before the cut. */
  lines?: 1 | 2;
  /** The element it is, e.g. a heading; a span by default. */
  as?: ElementType;
  className?: string;
}

export function TruncatedText({
  text,
  lines = 1,
  as: Tag = 'span',
  className,
}: TruncatedTextProps) {
  return (
    <Tag
      title={text}
      className={cn(
        'min-w-0',
        // Two lines wrap between words (hyphenated by the document's language where the engine
        // can); a single word breaks only where it cannot fit on a line of its own.
        lines === 1 ? 'truncate' : 'line-clamp-2 hyphens-auto [overflow-wrap:break-word]',
        className,
      )}
    >
      {text}
    </Tag>
  );
}

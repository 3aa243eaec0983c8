import type { ReactNode } from 'react';
import { nodeText } from './nodeText';

export interface CodeBlockProps {
  /** The rendered content of a `pre` element. */
  children?: ReactNode;
}

/** A fenced code block as a line-numbered panel; no language label, no syntax colouring. */
export function CodeBlock({ children }: CodeBlockProps) {
  const lines = nodeText(children).replace(/\n$/, '').split('\n');
  return (
    // The neutral shadow only on the light theme, as on the panel cards.
    <div
      data-slot="code-block"
      className="my-5 w-full max-w-full overflow-hidden rounded-[0.75rem] border bg-[#17181c] text-left text-zinc-200 shadow-sm dark:shadow-none"
    >
      <div className="h-7 border-b border-white/5 bg-white/[0.015]" />
      <pre className="overflow-x-auto py-3 font-mono text-[13px] leading-6">
        <code className="block min-w-max">
          {lines.map((line, index) => (
            <span key={index} className="flex min-h-6">
              <span
                aria-hidden="true"
                className="w-13 shrink-0 border-r border-white/5 pr-3 text-right text-[11px] text-muted-foreground/55 select-none"
              >
                {index + 1}
              </span>
              {/* An empty line still takes its height. */}
              <span className="px-4 whitespace-pre">{line === '' ? ' ' : line}</span>
            </span>
          ))}
        </code>
      </pre>
    </div>
  );
}

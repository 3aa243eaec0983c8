import type { ComponentProps } from 'react';
import Markdown, { type Components } from 'react-markdown';
import rehypeKatex from 'rehype-katex';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import { cn } from '@/components/ui/cn';
import { CodeBlock } from './CodeBlock';
// KaTeX's style sheet and fonts travel with the markdown view's chunk, not the first paint.
import 'katex/dist/katex.min.css';

// Raw HTML reaches the page as text (react-markdown's default without a raw-HTML plug-in), and
// link and image addresses keep only http(s), irc(s), mailto, xmpp or no scheme (its default
// URL transform): card texts come from imports and transfers and must not run script.
const remarkPlugins = [remarkGfm, remarkMath];
const rehypePlugins = [rehypeKatex];

function Code({
  className,
  children,
  node: _node,
  ...props
}: ComponentProps<'code'> & { node?: unknown }) {
  // The code of a fenced block is drawn by CodeBlock; only inline code is styled here.
  if (className?.includes('language-')) {
    return (
      <code className={className} {...props}>
        {children}
      </code>
    );
  }
  return (
    <code
      className="rounded bg-white/5 px-1 font-mono text-[0.9em] font-medium text-brand"
      {...props}
    >
      {children}
    </code>
  );
}

const components: Components = {
  p: ({ node: _node, ...props }) => <p className="my-2 whitespace-pre-wrap" {...props} />,
  ul: ({ node: _node, className, ...props }) => (
    <ul className={cn('my-2 list-disc space-y-1 pl-5', className)} {...props} />
  ),
  ol: ({ node: _node, className, ...props }) => (
    <ol className={cn('my-2 list-decimal space-y-1 pl-5', className)} {...props} />
  ),
  blockquote: ({ node: _node, ...props }) => (
    <blockquote className="my-3 border-l-2 border-brand/40 pl-4 text-muted-foreground" {...props} />
  ),
  a: ({ node: _node, ...props }) => (
    <a
      {...props}
      target="_blank"
      rel="noreferrer"
      className="text-brand underline underline-offset-4"
    />
  ),
  // A refused address leaves no source rather than an empty one, which would load the page again.
  img: ({ node: _node, src, alt, ...props }) => <img src={src || undefined} alt={alt} {...props} />,
  code: Code,
  pre: ({ children }) => <CodeBlock>{children}</CodeBlock>,
  table: ({ node: _node, ...props }) => (
    <div className="my-4 overflow-x-auto">
      <table className="w-full border-collapse text-sm" {...props} />
    </div>
  ),
  th: ({ node: _node, ...props }) => (
    <th className="border bg-muted/50 px-3 py-2 text-left font-semibold" {...props} />
  ),
  td: ({ node: _node, ...props }) => <td className="border px-3 py-2 align-top" {...props} />,
};

export interface MarkdownContentProps {
  /** The markdown source. */
  content: string;
  /** Extra classes of the outer block. */
  className?: string;
}

/** Card text as markdown with GitHub tables, task lists, footnotes, autolinks and TeX math. */
export function MarkdownContent({ content, className = '' }: MarkdownContentProps) {
  return (
    <div className={cn('korvan-learn-markdown min-w-0 break-words', className)}>
      <Markdown remarkPlugins={remarkPlugins} rehypePlugins={rehypePlugins} components={components}>
        {content}
      </Markdown>
    </div>
  );
}

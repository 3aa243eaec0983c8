import {
  createContext,
  memo,
  useCallback,
  useContext,
  useLayoutEffect,
  useRef,
  useState,
  type ComponentProps,
} from 'react';
import Markdown, { type Components } from 'react-markdown';
import type { Root } from 'hast';
import { cn } from '@/components/ui/cn';
import { useDocumentLanguage } from '@/i18n/documentLanguage';
import { translate } from '@/i18n/translate';
import { CodeBlock } from './CodeBlock';
import { fillInSlices, type FormulaJob } from './fillInSlices';
import { claimPreparedFormulas, formulaHtml } from './formulaDom';
import { layOutNearScreen } from './layOutNearScreen';
import { PLAIN_TEXT_LIMIT } from './renderBudget';
import { useFootnoteLabel, useMarkdownOutcome } from './useMarkdownOutcome';
// KaTeX's style sheet and fonts travel with the markdown view's chunk, not the first paint.
import 'katex/dist/katex.min.css';

// The markdown worker (or, for a short text, the page at once) parses the text and typesets its
// formulas into an HTML tree; react-markdown draws that tree: its only transform hands the tree
// over, so the library's own rules apply unchanged. Raw HTML reaches the page as text, and link
// and image addresses keep only http(s), irc(s), mailto, xmpp or no scheme (its default URL
// transform): card texts come from imports and transfers and must not run script.
const drawTree = (tree: Root) => () => () => tree;

/** An address with a scheme, or one naming a host (`//host/…`): it would leave the program. */
const REMOTE_ADDRESS = /^(?:[a-z][a-z0-9+.-]*:|\/\/)/i;

/** An image from outside shows as its alt text and address: loading it would tell its host. */
function CardImage({
  node: _node,
  src,
  alt,
  ...props
}: ComponentProps<'img'> & { node?: unknown }) {
  const address = typeof src === 'string' ? src : '';
  if (REMOTE_ADDRESS.test(address.trim())) {
    return (
      <span className="korvan-learn-remote-image text-muted-foreground" title={address}>
        {alt ? `${alt} ` : ''}
        <span className="break-all text-[0.9em]">&lt;{address}&gt;</span>
      </span>
    );
  }
  // A refused address leaves no source rather than an empty one, which would load the page again.
  return <img src={address || undefined} alt={alt} {...props} />;
}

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

/** How KaTeX's HTML of a display formula begins. */
const DISPLAY_FORMULA = '<span class="katex-display"';

/** Takes each drawn formula's element, HTML and tree node, for filling after the commit. */
const FormulaSink = createContext<(job: FormulaJob) => void>(() => undefined);

/**
 * A typeset formula: KaTeX's HTML, made from the formula's source in the markdown pipeline, is
 * filled in after the commit (see fillInSlices).
 */
function Span({ node, ...props }: ComponentProps<'span'> & { node?: unknown }) {
  const sink = useContext(FormulaSink);
  const html = formulaHtml(node);
  if (html !== undefined) {
    return (
      <span
        className="korvan-learn-math"
        ref={(element) => {
          if (element) sink([element, html, node]);
        }}
      />
    );
  }
  return <span {...props} />;
}

const components: Components = {
  span: Span,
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
  img: CardImage,
  code: Code,
  pre: ({ children }) => <CodeBlock>{children}</CodeBlock>,
  table: ({ node: _node, ...props }) => (
    // Scrolls sideways only: no box of its own up and down (see layOutNearScreen).
    <div className="my-4 overflow-x-auto overflow-y-hidden">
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

/** A text beyond the render budget: as typed, cut past `PLAIN_TEXT_LIMIT`, with a notice. */
function PlainTextContent({ content }: { content: string }) {
  const language = useDocumentLanguage();
  const cut = content.length > PLAIN_TEXT_LIMIT;
  return (
    <>
      <p className="korvan-learn-plain-notice my-2 text-xs text-muted-foreground" role="note">
        {translate(language, 'markdown.plainText')}
        {cut
          ? ` ${translate(language, 'markdown.cut', { shown: PLAIN_TEXT_LIMIT, total: content.length })}`
          : ''}
      </p>
      <div className="my-2 whitespace-pre-wrap">
        {cut ? content.slice(0, PLAIN_TEXT_LIMIT) : content}
      </div>
    </>
  );
}

/** The tree drawn by react-markdown, its formulas filled in slices; `onTypeset` follows. */
const TypesetTree = memo(function TypesetTree({
  tree,
  onTypeset,
}: {
  tree: Root;
  onTypeset: (tree: Root) => void;
}) {
  const formulas = useRef<FormulaJob[]>([]);
  const sink = useCallback((job: FormulaJob) => {
    formulas.current.push(job);
  }, []);
  // Refs are set before this effect runs, so every formula of the commit is in the list.
  useLayoutEffect(() => {
    const jobs = formulas.current;
    formulas.current = [];
    // Those waiting are marked before any is filled, so that filling them costs no layout.
    const watch = layOutNearScreen(
      jobs.filter(([, html]) => !html.startsWith(DISPLAY_FORMULA)).map(([element]) => element),
    );
    const stopFilling = fillInSlices(jobs, claimPreparedFormulas(tree), watch, () =>
      onTypeset(tree),
    );
    return () => {
      stopFilling();
      watch.stop();
    };
  }, [tree, onTypeset]);
  return (
    <FormulaSink.Provider value={sink}>
      <Markdown rehypePlugins={[drawTree(tree)]} components={components}>
        {''}
      </Markdown>
    </FormulaSink.Provider>
  );
});

/**
 * Card text as markdown with GitHub tables, task lists, footnotes, autolinks and TeX math. A long
 * text is parsed in the markdown worker and drawn when it is ready, its formulas parsed a slice
 * per task and moved in at once (the block is marked busy until all are typeset); a text beyond
 * the structural budget or the time limit shows as plain text.
 * Memoised: holders re-render for reasons other than their text.
 */
export const MarkdownContent = memo(function MarkdownContent({
  content,
  className = '',
}: MarkdownContentProps) {
  const outcome = useMarkdownOutcome(content, useFootnoteLabel());
  const [typeset, setTypeset] = useState<Root>();
  const busy = !outcome || (outcome.kind === 'tree' && typeset !== outcome.tree);
  return (
    <div
      className={cn('korvan-learn-markdown min-w-0 break-words', className)}
      aria-busy={busy ? true : undefined}
    >
      {outcome?.kind === 'plain' ? <PlainTextContent content={content} /> : null}
      {outcome?.kind === 'tree' ? <TypesetTree tree={outcome.tree} onTypeset={setTypeset} /> : null}
    </div>
  );
});

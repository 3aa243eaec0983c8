export { MarkdownContent } from './MarkdownContent';
export { usePreparedMarkdown, usePreparedOutcome } from './useMarkdownOutcome';
export type { MarkdownContentProps } from './MarkdownContent';
export { CodeBlock } from './CodeBlock';
export type { CodeBlockProps } from './CodeBlock';
export { nodeText } from './nodeText';
export { MarkdownTextarea } from './MarkdownTextarea';
export type { MarkdownTextareaProps } from './MarkdownTextarea';
export type { MarkdownWrapAction } from './markdownActions';
export { MarkdownToolbar } from './MarkdownToolbar';
export type { MarkdownToolbarProps } from './MarkdownToolbar';
export { MathMenu } from './MathMenu';
export { ToolbarButton, ToolbarSeparator } from './ToolbarButton';
export { HISTORY_LIMIT, TYPING_GROUP_MS, useEditHistory } from './useEditHistory';
export type { EditHistory } from './useEditHistory';
export { useMarkdownCommands } from './useMarkdownCommands';
export type { MarkdownCommands } from './useMarkdownCommands';
export { useMarkdownInput } from './useMarkdownInput';
export type { MarkdownInput } from './useMarkdownInput';
export {
  emptyMarkdownTable,
  htmlTableToMarkdown,
  rowsToMarkdownTable,
  tsvToMarkdown,
} from './markdownTables';

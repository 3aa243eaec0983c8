import { htmlTableToMarkdown, tsvToMarkdown } from './markdownTables';

const HTML_TABLE = /<table[\s>]/i;
const TWO_PIPES_ON_A_LINE = /\|[^\n]*\|/;
const SEPARATOR_CELL = /\|\s*:?-{3,}/;

/** Text that already is a markdown table goes in as it is. */
export function isMarkdownTable(plain: string): boolean {
  return TWO_PIPES_ON_A_LINE.test(plain) && SEPARATOR_CELL.test(plain);
}

/**
 * The markdown table to insert for a paste, or null to let the browser paste the plain text.
 * A copied HTML table wins over the plain text a spreadsheet puts beside it.
 */
export function tableFromClipboard(plain: string, html: string): string | null {
  if (HTML_TABLE.test(html)) {
    const table = htmlTableToMarkdown(html);
    if (table !== null) return table;
  }
  if (isMarkdownTable(plain)) return null;
  return tsvToMarkdown(plain);
}

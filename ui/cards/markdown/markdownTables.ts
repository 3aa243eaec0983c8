// Markdown tables from sizes, spreadsheet text and copied HTML tables.

export const TABLE_ROWS = { min: 1, max: 20, initial: 3 } as const;
export const TABLE_COLUMNS = { min: 2, max: 10, initial: 3 } as const;

function clamp(value: number, min: number, max: number): number {
  // A field that holds no number counts as 0, fractions as their whole part.
  const whole = Number.isFinite(value) ? Math.trunc(value) : 0;
  return Math.min(max, Math.max(min, whole));
}

const tableLine = (cells: readonly string[]) => `| ${cells.join(' | ')} |`;

/** An empty table with numbered headers; the header word stays German in both UI languages. */
export function emptyMarkdownTable(rows: number, columns: number): string {
  const rowCount = clamp(rows, TABLE_ROWS.min, TABLE_ROWS.max);
  const columnCount = clamp(columns, TABLE_COLUMNS.min, TABLE_COLUMNS.max);
  const headers = Array.from({ length: columnCount }, (_, index) => `Spalte ${index + 1}`);
  const emptyRow = `|${'  |'.repeat(columnCount)}`;
  return [
    tableLine(headers),
    tableLine(headers.map(() => '---')),
    ...Array.from({ length: rowCount }, () => emptyRow),
  ].join('\n');
}

function cellText(text: string): string {
  // A cell is one line, and a pipe inside it must not end the cell.
  return text.replace(/\s+/g, ' ').trim().replaceAll('|', '\\|');
}

/** The first row becomes the header; null when there is nothing table-like (under 2 columns). */
export function rowsToMarkdownTable(rows: readonly (readonly string[])[]): string | null {
  if (rows.length === 0 || rows[0].length < 2) return null;
  const width = Math.max(...rows.map((row) => row.length));
  const padded = rows.map((row) =>
    Array.from({ length: width }, (_, index) => cellText(row[index] ?? '')),
  );
  return [
    tableLine(padded[0]),
    tableLine(Array.from({ length: width }, () => '---')),
    ...padded.slice(1).map(tableLine),
  ].join('\n');
}

/** The first table of an HTML fragment, as markdown; null when there is none or it is too narrow. */
export function htmlTableToMarkdown(html: string): string | null {
  const document = new DOMParser().parseFromString(html, 'text/html');
  const table = document.querySelector('table');
  if (!table) return null;
  const rows = Array.from(table.querySelectorAll('tr'))
    .map((row) => Array.from(row.querySelectorAll('th, td'), (cell) => cell.textContent ?? ''))
    .filter((cells) => cells.length > 0);
  return rowsToMarkdownTable(rows);
}

/** Tab-separated lines (as spreadsheets copy them) as a table; null for anything else. */
export function tsvToMarkdown(text: string): string | null {
  const lines = text
    .replaceAll('\r\n', '\n')
    .split('\n')
    .filter((line) => line.trim() !== '');
  if (lines.length < 2 || !lines.some((line) => line.includes('\t'))) return null;
  return rowsToMarkdownTable(lines.map((line) => line.split('\t')));
}

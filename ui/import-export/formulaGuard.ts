// A spreadsheet runs a cell that starts with "=", "+", "-", "@", a tab or a carriage return as
// a formula. The export puts a "'" before such a text (and before a text that already starts
// with "'" and one of those or a second "'", so that the guard itself can be told apart); the
// import takes exactly that one "'" off again, so a file read back gives the texts exported.

const FORMULA_START = new Set(['=', '+', '-', '@', '\t', '\r']);

function needsGuard(text: string): boolean {
  const first = text.charAt(0);
  if (FORMULA_START.has(first)) return true;
  return first === "'" && text.length > 1 && (FORMULA_START.has(text[1]) || text[1] === "'");
}

/** The text as the export writes it into a cell. */
export function guardFormula(text: string): string {
  return needsGuard(text) ? `'${text}` : text;
}

/** A cell as the import reads it: one leading "'" dropped before a guarded character. */
export function unguardFormula(cell: string): string {
  if (cell.charAt(0) !== "'" || cell.length < 2) return cell;
  const next = cell[1];
  return FORMULA_START.has(next) || next === "'" ? cell.slice(1) : cell;
}

// Formula sheets as learners write them, for the end-to-end tests and the window benchmark: a
// table of integrals with two inline formulas a row, every row different, written into the
// program's own database as one new basic card per deck.
import { execFileSync } from 'node:child_process';

const INTEGRALS = [
  (k) => [`\\int x^{${k}}\\,dx`, `\\frac{x^{${k + 1}}}{${k + 1}} + C`],
  (k) => [`\\int e^{${k}x}\\,dx`, `\\frac{1}{${k}}e^{${k}x} + C`],
  (k) => [`\\int \\sin(${k}x)\\,dx`, `-\\frac{\\cos(${k}x)}{${k}} + C`],
  (k) => [`\\int \\frac{dx}{x^2+${k}^2}`, `\\frac{1}{${k}}\\arctan\\frac{x}{${k}} + C`],
  (k) => [
    `\\int \\sqrt{${k}-x^2}\\,dx`,
    `\\frac{x}{2}\\sqrt{${k}-x^2}+\\frac{${k}}{2}\\arcsin\\frac{x}{\\sqrt{${k}}}`,
  ],
];

/**
 * A sheet of `formulas` inline formulas in `formulas / 2` rows; as plain text, the same table
 * with the TeX written out without dollars and backslashes. `shift` changes every number.
 * @param {number} formulas
 * @param {boolean} withMath
 * @param {number} [shift]
 */
export function integralSheet(formulas, withMath, shift = 0) {
  const rows = Array.from({ length: formulas / 2 }, (_, index) => {
    const [integral, result] = INTEGRALS[index % INTEGRALS.length](shift + index + 1);
    const cell = (tex) => (withMath ? `$${tex}$` : tex.replace(/\\/g, ''));
    return `| ${index + 1} | ${cell(integral)} | ${cell(result)} |`;
  });
  return `**Integrale**\n\n| # | Integral | Stammfunktion |\n|---|---|---|\n${rows.join('\n')}`;
}

const sqlText = (value) => `'${String(value).replaceAll("'", "''")}'`;

/**
 * Writes decks of one new basic card each into the database `file` (made by the program's first
 * start, closed now) and sets the interface to German with onboarding done.
 * @param {string} file
 * @param {{name: string, front: string, back: string}[]} decks
 */
export function writeSheetDecks(file, decks) {
  const statements = decks.flatMap(({ name, front, back }, order) => [
    `INSERT INTO decks (id, name, description, created_at, sort_order) VALUES ` +
      `(${sqlText(`deck-${name}`)}, ${sqlText(name)}, '', '2025-01-01T00:00:00.000Z', ${order});`,
    `INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) VALUES ` +
      `(${sqlText(`note-${name}`)}, ${sqlText(`deck-${name}`)}, 'basic', ` +
      `json_object('front', ${sqlText(front)}, 'back', ${sqlText(back)}), ` +
      `'2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');`,
    `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at, fsrs_state, ` +
      `note_id, template_key) VALUES (${sqlText(`card-${name}`)}, ${sqlText(`deck-${name}`)}, ` +
      `${sqlText(front)}, ${sqlText(back)}, '2025-01-01T00:00:00.000Z', NULL, NULL, ` +
      `${sqlText(`note-${name}`)}, 'basic');`,
  ]);
  execFileSync('sqlite3', ['-bail', file], {
    input:
      `BEGIN;\n${statements.join('\n')}\n` +
      `UPDATE app_settings SET onboarding_completed = 1, language = 'de' WHERE id = 1;\nCOMMIT;\n`,
    maxBuffer: 1 << 26,
  });
}

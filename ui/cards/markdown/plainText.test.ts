import { describe, expect, it } from 'vitest';
import { latexToPlainText, markdownToPlainText, toSuperscript } from './plainText';

describe('markdownToPlainText', () => {
  it.each([
    // Blank and plain text
    ['', ''],
    ['  \n\t ', ''],
    ['  Hallo   Welt \n neu ', 'Hallo Welt neu'],
    // Cloze markers: the answer alone, the hint dropped; broken markers stay
    ['{{c1::Paris}} liegt an der {{c2::Seine::Fluss}}.', 'Paris liegt an der Seine.'],
    ['{{C3::groß}} geschrieben', 'groß geschrieben'],
    ['{{c1::a:b}} bleibt', '{{c1::a:b}} bleibt'],
    // Math, inline and display, through the TeX rendering
    ['Es gilt $x^2$.', 'Es gilt x² .'],
    ['$\\frac{a}{b}$', 'a / b'],
    ['Wurzel: $\\sqrt{2}$', 'Wurzel: √(2)'],
    ['$$\n\\alpha \\cdot \\beta\n$$ und mehr', 'α · β und mehr'],
    ['$\\mathrm{x}$', 'mathrmx'],
    ['Preis 5 $ und 6 $', 'Preis 5 und 6'],
    // Images and links keep their text
    ['![Herz](media/herz.png)', 'Herz'],
    ['![](media/bild.png)', ''],
    ['Siehe [Quelle](https://example.org) hier', 'Siehe Quelle hier'],
    // Tables: every bar a middle dot, the separator line a blank
    ['| A | B |\n|---|:---:|\n| 1 | 2 |', '· A · B · · 1 · 2 ·'],
    ['A | B\n--- | ---\n1 | 2', 'A · B 1 · 2'],
    // Line markers
    ['# Titel\n## Unter', 'Titel Unter'],
    ['> Zitat\n- eins\n+ zwei\n* drei\n1. vier', 'Zitat eins zwei drei vier'],
    ['> - verschachtelt', 'verschachtelt'],
    // Emphasis, strike-through, code; stray underscores and asterisks go, inside words too
    ['**fett** und __auch__ und ~~weg~~ und `code`', 'fett und auch und weg und code'],
    ['snake_case_name', 'snakecasename'],
    ['*kursiv* 2*3', 'kursiv 23'],
    // Tags become blanks
    ['a<br>b <span class="x">c</span>', 'a b c'],
  ])('%j → %j', (input, expected) => {
    expect(markdownToPlainText(input)).toBe(expected);
  });
});

describe('latexToPlainText', () => {
  it.each([
    ['  x^2  ', 'x²'],
    ['x^{10}', 'x¹⁰'],
    ['e^{-x}', 'e^-x'],
    ['a^{n+1}', 'a^n+1'],
    ['10^{-3}', '10⁻³'],
    ['\\sqrt {\\sqrt{\\sqrt{\\sqrt{x}}}}', '√(√(√(√(x))))'],
    ['\\frac{\\frac{1}{2}}{3}', '1 / 2 / 3'],
    ['\\frac{\\sqrt{a}}{b}', '√(a) / b'],
    ['\\pi \\approx 3{,}14', 'π ≈ 3,14'],
    ['\\Omega \\neq \\omega', 'Ω ≠ ω'],
    ['\\unknown{y}', 'unknowny'],
    ['\\constructor', 'constructor'],
    ['x_{ij}', 'x_ij'],
    ['a\\,b\\;c\\!d', 'a b cd'],
    ['90\\degree', '90°'],
  ])('%j → %j', (input, expected) => {
    expect(latexToPlainText(input)).toBe(expected);
  });

  it('maps only the superscript characters', () => {
    expect(toSuperscript('2+x=-1')).toBe('²⁺x⁼⁻¹');
  });
});

describe('markdownToPlainText on long and hostile sources', () => {
  // Item rows and statistics lists label every card this way; before the bound, 100,000 × `[x`
  // took seconds and 20,000 × `{{c1::` most of one. The time limit is loose on purpose.
  it.each([
    ['[x', 50_000],
    ['{{c1::', 20_000],
    ['[a](', 20_000],
    ['<', 20_000],
  ])('labels %j × %i without freezing', (piece, times) => {
    const started = performance.now();
    expect(markdownToPlainText(piece.repeat(times))).not.toBe('');
    expect(performance.now() - started).toBeLessThan(1_000);
  });

  it('reads the start of a long card, and past a start without text', () => {
    const long = `**Frage** ${'lang '.repeat(2_000)}`;
    expect(markdownToPlainText(long).startsWith('Frage lang lang')).toBe(true);
    expect(markdownToPlainText(`${'![](media/a.png)\n'.repeat(300)}Text danach`)).toBe(
      'Text danach',
    );
  });
});

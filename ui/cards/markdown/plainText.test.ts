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
    ['{{c1::a:b}} bleibt', 'a:b bleibt'],
    ['{{c1::offen bleibt', '{{c1::offen bleibt'],
    // A gap may hold TeX with braces; the summary shows its answer, typeset as text
    ['{{c1:: $\\mathrm{CH_4}$ }} ist Methan', 'CH₄ ist Methan'],
    ['{{c1::$\\frac{1}{2}$::Bruch}} Liter', '1/2 Liter'],
    // Math, inline and display, through the TeX rendering
    ['Es gilt $x^2$.', 'Es gilt x² .'],
    ['$\\frac{a}{b}$', 'a/b'],
    ['Wurzel: $\\sqrt{2}$', 'Wurzel: √2'],
    ['$$\n\\alpha \\cdot \\beta\n$$ und mehr', 'α · β und mehr'],
    ['$\\mathrm{x}$', 'x'],
    // Underscores and asterisks inside a formula are TeX, not emphasis
    ['$a_1 * b_{ij}$ und snake_case', 'a₁ * bᵢⱼ und snakecase'],
    ['pH = $-\\log_{10}[\\mathrm{H^+}]$', 'pH = -log₁₀[H⁺]'],
    ['$a<b$ und $c>d$', 'a<b und c>d'],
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
  // Guards: half-stripped commands in summaries ("-\log10", "\sumi=1^n", "mathrmCH4", "fracx²2").
  it.each([
    // Scripts: Unicode characters where every character has one, else marked
    ['  x^2  ', 'x²'],
    ['x^{10}', 'x¹⁰'],
    ['e^{-x}', 'e⁻ˣ'],
    ['a^{n+1}', 'aⁿ⁺¹'],
    ['10^{-3}', '10⁻³'],
    ['x_{ij}', 'xᵢⱼ'],
    ['x_{max}', 'xₘₐₓ'],
    ['\\mathrm{CH_4}', 'CH₄'],
    ['H_2SO_4', 'H₂SO₄'],
    ['x_b', 'x_b'],
    ['e^{i\\pi}', 'e^(iπ)'],
    ['90^\\circ', '90°'],
    ['\\sum_{i=1}^n i', '∑ᵢ₌₁ⁿ i'],
    ['\\int_0^\\infty e^{-x^2}\\,dx', '∫₀^∞ e^(-x²) dx'],
    ['-\\log_{10} c', '-log₁₀ c'],
    // Fractions and roots: a/b, parentheses around what is more than one unit
    ['\\frac{a}{b}', 'a/b'],
    ['\\frac{x^2}{2}', 'x²/2'],
    ['\\dfrac{x+1}{2}', '(x+1)/2'],
    ['\\frac12', '1/2'],
    ['\\frac{\\frac{1}{2}}{3}', '(1/2)/3'],
    ['\\frac{\\sqrt{a}}{b}', '√a/b'],
    ['\\sqrt {\\sqrt{\\sqrt{\\sqrt{x}}}}', '√√√√x'],
    ['\\sqrt{b^2-4ac}', '√(b²-4ac)'],
    ['\\sqrt[3]{8}', '³√8'],
    ['\\binom{n}{k}', 'C(n, k)'],
    // Font commands and boxes show their content
    ['\\mathbf{F} = m\\mathbf{a}', 'F = ma'],
    ['\\text{if } x > 0', 'if x > 0'],
    ['\\operatorname{rank} A', 'rank A'],
    ['\\textcolor{red}{x} \\color{blue} y', 'x y'],
    ['\\vec{v} + \\hat{x} + \\overline{AB}', 'v⃗ + x̂ + AB'],
    // Symbols, operators and function names
    ['\\pi \\approx 3{,}14', 'π ≈ 3,14'],
    ['\\Omega \\neq \\omega', 'Ω ≠ ω'],
    ['a \\cdot b \\times c \\leq d', 'a · b × c ≤ d'],
    ['\\forall x \\in A \\Rightarrow x \\notin B', '∀ x ∈ A ⇒ x ∉ B'],
    ['\\sin\\theta + \\cos x', 'sin θ + cos x'],
    ['\\lim_{n \\to \\infty} a_n', 'lim_(n → ∞) aₙ'],
    ['90\\degree', '90°'],
    // Spacing, delimiters, environments
    ['a\\,b\\;c\\!d\\quad e', 'a b cd e'],
    ['\\left( \\frac{a}{b} \\right.', '( a/b'],
    ['\\{1, 2\\} \\% \\$', '{1, 2} % $'],
    ['\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}', 'a b c d'],
    ['\\begin{array}{cc} 1 & 2 \\end{array}', '1 2'],
    ['\\begin{aligned} x &= 1 \\\\ y &= 2 \\end{aligned}', 'x = 1 y = 2'],
    // Unknown commands: a group shows its content, a bare name itself
    ['\\unknown{y}', 'y'],
    ['\\constructor', 'constructor'],
    ['\\ce{CO2}', 'CO2'],
    // Cloze marks inside a formula read as their answer
    ['x = {{c1::\\frac{1}{2}::Bruch}}', 'x = 1/2'],
    // Broken source stays readable and bounded
    ['\\frac{a', 'a/'],
    ['x^', 'x'],
    ['}}a{', 'a'],
    ['\\', ''],
  ])('%j → %j', (input, expected) => {
    expect(latexToPlainText(input)).toBe(expected);
  });

  it('maps only the characters that have a superscript', () => {
    expect(toSuperscript('2+x=-1q')).toBe('²⁺ˣ⁼⁻¹q');
  });

  it.each([
    ['nested groups', `${'{'.repeat(50_000)}x${'}'.repeat(50_000)}`],
    ['chained fractions', '\\frac'.repeat(20_000)],
    ['chained scripts', 'x^'.repeat(50_000)],
    ['open clozes', '{{c1::'.repeat(2_000)],
  ])('reads %s without deep recursion or freezing', (_name, source) => {
    const started = performance.now();
    expect(typeof latexToPlainText(source)).toBe('string');
    expect(performance.now() - started).toBeLessThan(2_000);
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

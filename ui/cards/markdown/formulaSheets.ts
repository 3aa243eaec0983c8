// For tests and benchmarks: card texts as learners write them for formula sheets. Every row
// differs, as in a real sheet, so that the formula cache does not stand in for typesetting.

const INTEGRALS = [
  (k: number) => [`\\int x^{${k}}\\,dx`, `\\frac{x^{${k + 1}}}{${k + 1}} + C`],
  (k: number) => [`\\int e^{${k}x}\\,dx`, `\\frac{1}{${k}}e^{${k}x} + C`],
  (k: number) => [`\\int \\sin(${k}x)\\,dx`, `-\\frac{\\cos(${k}x)}{${k}} + C`],
  (k: number) => [`\\int \\frac{dx}{x^2+${k}^2}`, `\\frac{1}{${k}}\\arctan\\frac{x}{${k}} + C`],
  (k: number) => [
    `\\int \\sqrt{${k}-x^2}\\,dx`,
    `\\frac{x}{2}\\sqrt{${k}-x^2}+\\frac{${k}}{2}\\arcsin\\frac{x}{\\sqrt{${k}}}`,
  ],
];

/** A table of `rows` integrals with two inline formulas a row, under a heading. */
export function integralSheet(rows: number, asPlainText = false): string {
  const lines = Array.from({ length: rows }, (_, index) => {
    const [integral, result] = INTEGRALS[index % INTEGRALS.length]!(index + 1);
    const cell = (tex: string) => (asPlainText ? tex.replace(/\\/g, '') : `$${tex}$`);
    return `| ${index + 1} | ${cell(integral!)} | ${cell(result!)} |`;
  });
  return `**Integrale**\n\n| # | Integral | Stammfunktion |\n|---|---|---|\n${lines.join('\n')}`;
}

/** `count` display matrices of several kinds with their determinants. */
export function matrixSheet(count: number): string {
  const kinds = ['pmatrix', 'bmatrix', 'vmatrix', 'Bmatrix'];
  return Array.from({ length: count }, (_, index) => {
    const kind = kinds[index % kinds.length];
    const a = index + 1;
    return (
      `Matrix ${a}: $A_{${a}}$\n\n$$\n\\begin{${kind}} ${a} & ${a + 1} & 0 \\\\ 0 & ${a} & 1 \\\\ ` +
      `\\frac{1}{${a}} & 0 & ${a} \\end{${kind}} \\cdot \\begin{pmatrix} x_1 \\\\ x_2 \\\\ x_3 \\end{pmatrix}\n$$`
    );
  }).join('\n\n');
}

/** `count` derivations in aligned, align, cases and gathered environments. */
export function alignedSheet(count: number): string {
  const forms = [
    (a: number) =>
      `\\begin{aligned} (x+${a})^2 &= x^2 + ${2 * a}x + ${a * a} \\\\ &\\geq 0 \\end{aligned}`,
    (a: number) =>
      `\\begin{align} \\nabla \\cdot E &= \\frac{\\rho}{\\varepsilon_0} \\\\ \\nabla \\times B &= \\mu_0 J + ${a} \\end{align}`,
    (a: number) => `f_{${a}}(x) = \\begin{cases} x^{${a}} & x \\ge 0 \\\\ -x & x < 0 \\end{cases}`,
    (a: number) =>
      `\\begin{gathered} \\sum_{k=1}^{${a}} k = \\frac{${a}(${a}+1)}{2} \\\\ n = ${a} \\end{gathered}`,
  ];
  return Array.from(
    { length: count },
    (_, index) => `Schritt ${index + 1}:\n\n$$\n${forms[index % forms.length]!(index + 1)}\n$$`,
  ).join('\n\n');
}

// TeX math as one line of readable text, for summaries that show a card without rendering it:
// commands become their characters or their content, scripts Unicode sub- and superscripts,
// fractions a/b. A small reader over the source, so no command is ever left half-stripped.
import { parseClozeAt } from '../cloze';

export const SUPERSCRIPT_CHARACTERS: Readonly<Record<string, string>> = Object.freeze({
  '0': '⁰',
  '1': '¹',
  '2': '²',
  '3': '³',
  '4': '⁴',
  '5': '⁵',
  '6': '⁶',
  '7': '⁷',
  '8': '⁸',
  '9': '⁹',
  '+': '⁺',
  '-': '⁻',
  '−': '⁻',
  '=': '⁼',
  '(': '⁽',
  ')': '⁾',
  a: 'ᵃ',
  b: 'ᵇ',
  c: 'ᶜ',
  d: 'ᵈ',
  e: 'ᵉ',
  f: 'ᶠ',
  g: 'ᵍ',
  h: 'ʰ',
  i: 'ⁱ',
  j: 'ʲ',
  k: 'ᵏ',
  l: 'ˡ',
  m: 'ᵐ',
  n: 'ⁿ',
  o: 'ᵒ',
  p: 'ᵖ',
  r: 'ʳ',
  s: 'ˢ',
  t: 'ᵗ',
  u: 'ᵘ',
  v: 'ᵛ',
  w: 'ʷ',
  x: 'ˣ',
  y: 'ʸ',
  z: 'ᶻ',
  A: 'ᴬ',
  B: 'ᴮ',
  D: 'ᴰ',
  E: 'ᴱ',
  G: 'ᴳ',
  H: 'ᴴ',
  I: 'ᴵ',
  J: 'ᴶ',
  K: 'ᴷ',
  L: 'ᴸ',
  M: 'ᴹ',
  N: 'ᴺ',
  O: 'ᴼ',
  P: 'ᴾ',
  R: 'ᴿ',
  T: 'ᵀ',
  U: 'ᵁ',
  V: 'ⱽ',
  W: 'ᵂ',
  α: 'ᵅ',
  β: 'ᵝ',
  γ: 'ᵞ',
  δ: 'ᵟ',
  θ: 'ᶿ',
  φ: 'ᵠ',
  χ: 'ᵡ',
  '∘': '°',
  '°': '°',
  '′': '′',
  '*': '*',
});

export const SUBSCRIPT_CHARACTERS: Readonly<Record<string, string>> = Object.freeze({
  '0': '₀',
  '1': '₁',
  '2': '₂',
  '3': '₃',
  '4': '₄',
  '5': '₅',
  '6': '₆',
  '7': '₇',
  '8': '₈',
  '9': '₉',
  '+': '₊',
  '-': '₋',
  '−': '₋',
  '=': '₌',
  '(': '₍',
  ')': '₎',
  a: 'ₐ',
  e: 'ₑ',
  h: 'ₕ',
  i: 'ᵢ',
  j: 'ⱼ',
  k: 'ₖ',
  l: 'ₗ',
  m: 'ₘ',
  n: 'ₙ',
  o: 'ₒ',
  p: 'ₚ',
  r: 'ᵣ',
  s: 'ₛ',
  t: 'ₜ',
  u: 'ᵤ',
  v: 'ᵥ',
  x: 'ₓ',
  β: 'ᵦ',
  γ: 'ᵧ',
  ρ: 'ᵨ',
  φ: 'ᵩ',
  χ: 'ᵪ',
});

export const TEX_SYMBOL_CHARACTERS: Readonly<Record<string, string>> = Object.freeze({
  alpha: 'α',
  beta: 'β',
  gamma: 'γ',
  delta: 'δ',
  epsilon: 'ε',
  varepsilon: 'ε',
  zeta: 'ζ',
  eta: 'η',
  theta: 'θ',
  vartheta: 'ϑ',
  iota: 'ι',
  kappa: 'κ',
  lambda: 'λ',
  mu: 'μ',
  nu: 'ν',
  xi: 'ξ',
  pi: 'π',
  varpi: 'ϖ',
  rho: 'ρ',
  varrho: 'ϱ',
  sigma: 'σ',
  varsigma: 'ς',
  tau: 'τ',
  upsilon: 'υ',
  phi: 'φ',
  varphi: 'φ',
  chi: 'χ',
  psi: 'ψ',
  omega: 'ω',
  Gamma: 'Γ',
  Delta: 'Δ',
  Theta: 'Θ',
  Lambda: 'Λ',
  Xi: 'Ξ',
  Pi: 'Π',
  Sigma: 'Σ',
  Upsilon: 'Υ',
  Phi: 'Φ',
  Psi: 'Ψ',
  Omega: 'Ω',
  pm: '±',
  mp: '∓',
  times: '×',
  cdot: '·',
  ast: '∗',
  star: '⋆',
  circ: '∘',
  bullet: '•',
  div: '÷',
  neq: '≠',
  ne: '≠',
  le: '≤',
  leq: '≤',
  ge: '≥',
  geq: '≥',
  ll: '≪',
  gg: '≫',
  lt: '<',
  gt: '>',
  approx: '≈',
  sim: '∼',
  simeq: '≃',
  cong: '≅',
  equiv: '≡',
  propto: '∝',
  infty: '∞',
  sum: '∑',
  prod: '∏',
  coprod: '∐',
  int: '∫',
  iint: '∬',
  iiint: '∭',
  oint: '∮',
  partial: '∂',
  nabla: '∇',
  forall: '∀',
  exists: '∃',
  nexists: '∄',
  neg: '¬',
  lnot: '¬',
  land: '∧',
  wedge: '∧',
  lor: '∨',
  vee: '∨',
  oplus: '⊕',
  otimes: '⊗',
  in: '∈',
  notin: '∉',
  ni: '∋',
  subset: '⊂',
  subseteq: '⊆',
  supset: '⊃',
  supseteq: '⊇',
  cup: '∪',
  cap: '∩',
  setminus: '∖',
  emptyset: '∅',
  varnothing: '∅',
  to: '→',
  rightarrow: '→',
  leftarrow: '←',
  gets: '←',
  leftrightarrow: '↔',
  Rightarrow: '⇒',
  implies: '⇒',
  Leftarrow: '⇐',
  Leftrightarrow: '⇔',
  iff: '⇔',
  mapsto: '↦',
  uparrow: '↑',
  downarrow: '↓',
  rightleftharpoons: '⇌',
  longrightarrow: '⟶',
  perp: '⊥',
  parallel: '∥',
  mid: '∣',
  angle: '∠',
  triangle: '△',
  degree: '°',
  prime: '′',
  ldots: '…',
  dots: '…',
  cdots: '⋯',
  vdots: '⋮',
  ddots: '⋱',
  hbar: 'ℏ',
  ell: 'ℓ',
  Re: 'ℜ',
  Im: 'ℑ',
  aleph: 'ℵ',
  langle: '⟨',
  rangle: '⟩',
  lfloor: '⌊',
  rfloor: '⌋',
  lceil: '⌈',
  rceil: '⌉',
  vert: '|',
  lvert: '|',
  rvert: '|',
  Vert: '‖',
  lbrace: '{',
  rbrace: '}',
  backslash: '\\',
  surd: '√',
  checkmark: '✓',
  quad: ' ',
  qquad: ' ',
  enspace: ' ',
  thinspace: ' ',
  medspace: ' ',
  thickspace: ' ',
  space: ' ',
  displaystyle: '',
  textstyle: '',
  scriptstyle: '',
  limits: '',
  nolimits: '',
  nonumber: '',
  notag: '',
  left: '',
  right: '',
  middle: '',
  big: '',
  Big: '',
  bigg: '',
  Bigg: '',
  bigl: '',
  bigr: '',
  Bigl: '',
  Bigr: '',
  biggl: '',
  biggr: '',
});

/** Function names that TeX sets upright: they read as their name, apart from what follows. */
const OPERATOR_NAMES = new Set(
  (
    'log ln lg exp sin cos tan cot sec csc arcsin arccos arctan sinh cosh tanh coth lim ' +
    'limsup liminf max min sup inf det dim ker deg gcd lcm arg Pr mod bmod pmod hom'
  ).split(' '),
);

/** Commands whose one argument reads as itself: fonts, boxes, chemistry. */
const CONTENT_COMMANDS = new Set(
  (
    'mathrm mathbf mathit mathsf mathtt mathcal mathbb mathfrak mathscr mathnormal boldsymbol ' +
    'bm pmb text textrm textbf textit textsf texttt textup textnormal emph mbox hbox ' +
    'operatorname mathop mathbin mathrel mathord mathopen mathclose mathpunct ce pu ' +
    'overline underline overbrace underbrace boxed fbox cancel bcancel xcancel sout ' +
    'overset underset stackrel'
  ).split(' '),
);

/** Commands whose argument is not shown at all. */
const HIDDEN_COMMANDS = new Set('label tag phantom hphantom vphantom hspace vspace'.split(' '));

/** Accents: a combining mark over a single character, the bare content over more. */
const ACCENTS: Readonly<Record<string, string>> = Object.freeze({
  hat: '\u0302',
  widehat: '\u0302',
  check: '\u030C',
  tilde: '\u0303',
  widetilde: '\u0303',
  bar: '\u0304',
  vec: '\u20D7',
  overrightarrow: '\u20D7',
  dot: '\u0307',
  ddot: '\u0308',
  acute: '\u0301',
  grave: '\u0300',
  breve: '\u0306',
});

const FRACTIONS = new Set(['frac', 'dfrac', 'tfrac', 'cfrac']);

/** One-character commands: spacing, escaped specials, the line break of aligned rows. */
const SINGLE_CHARACTER_COMMANDS: Readonly<Record<string, string>> = Object.freeze({
  '\\': ' ',
  ',': ' ',
  ';': ' ',
  ':': ' ',
  '>': ' ',
  ' ': ' ',
  '!': '',
  '|': '‖',
});

const own = <T>(table: Readonly<Record<string, T>>) => new Map(Object.entries(table));
// Own keys only: a command such as \constructor must not find Object's prototype.
const symbols = own(TEX_SYMBOL_CHARACTERS);
const superscripts = own(SUPERSCRIPT_CHARACTERS);
const subscripts = own(SUBSCRIPT_CHARACTERS);
const accents = own(ACCENTS);
const singleCharacters = own(SINGLE_CHARACTER_COMMANDS);

/** Groups nest no deeper than this; deeper braces are read as if they were not there. */
const MAX_DEPTH = 24;

const isLetter = (char: string | undefined) =>
  char !== undefined && ((char >= 'a' && char <= 'z') || (char >= 'A' && char <= 'Z'));

/** What one piece of source reads as; `word` when it ends in a name that a letter must not touch. */
interface Piece {
  text: string;
  word: boolean;
}

const piece = (text: string, word = false): Piece => ({ text, word });

/** A text that reads as one unit beside a slash or a root sign. */
function isAtomic(text: string): boolean {
  return !/[\s+\-−±∓×·÷/=<>≤≥≠≈]/.test(text);
}

const parenthesised = (text: string) => (isAtomic(text) ? text : `(${text})`);

function script(content: string, table: Map<string, string>, mark: string): string {
  const characters = Array.from(content.replace(/\s+/g, ''));
  if (characters.length === 0) return '';
  if (characters.every((character) => table.has(character))) {
    return characters.map((character) => table.get(character)).join('');
  }
  return characters.length === 1 ? `${mark}${content.trim()}` : `${mark}(${content.trim()})`;
}

class TexReader {
  private position = 0;

  constructor(private readonly source: string) {}

  /** Everything up to the end, or up to the closing brace of the group being read. */
  sequence(depth: number, inGroup: boolean): string {
    let result = '';
    let afterWord = false;
    while (this.position < this.source.length) {
      const char = this.source[this.position]!;
      if (char === '}') {
        this.position += 1;
        if (inGroup) break;
        continue;
      }
      const next = this.element(depth);
      if (next.text === '') continue;
      // "\sin\theta" and "\log x" keep the name apart from what follows it.
      // Scripts (modifier letters, other numbers) stay attached: "\log_{10}" reads "log₁₀".
      if (afterWord && /^[\p{Ll}\p{Lu}\p{Lo}\p{Nd}]/u.test(next.text)) result += ' ';
      result += next.text;
      afterWord = next.word;
    }
    return result;
  }

  /** The piece that starts at the current position; always moves on. */
  private element(depth: number): Piece {
    const char = this.source[this.position]!;
    if (char === '{') return piece(this.group(depth));
    if (char === '\\') return this.command(depth);
    if (char === '^' || char === '_') {
      this.position += 1;
      const content = this.argument(depth);
      return piece(
        char === '^' ? script(content, superscripts, '^') : script(content, subscripts, '_'),
      );
    }
    this.position += 1;
    if (/\s/.test(char) || char === '~' || char === '&') {
      while (/\s/.test(this.source[this.position] ?? '')) this.position += 1;
      return piece(' ');
    }
    return piece(char);
  }

  /** A braced group at the current position (a cloze mark reads as its answer). */
  private group(depth: number): string {
    const cloze = this.source.startsWith('{{c', this.position)
      ? parseClozeAt(this.source, this.position)
      : null;
    if (cloze) {
      this.position = cloze.end;
      return convert(cloze.answer, depth + 1);
    }
    this.position += 1;
    // Too deep: the brace is dropped and its content read at this level, which stays linear.
    if (depth >= MAX_DEPTH) return '';
    return this.sequence(depth + 1, true);
  }

  private skipBlanks(): void {
    while (/\s/.test(this.source[this.position] ?? '')) this.position += 1;
  }

  /** One argument: a group, a command, or a single character. */
  private argument(depth: number): string {
    this.skipBlanks();
    const char = this.source[this.position];
    if (char === undefined || char === '}') return '';
    if (depth >= MAX_DEPTH) {
      this.position += 1;
      if (char === '\\') while (isLetter(this.source[this.position])) this.position += 1;
      return char === '{' || char === '\\' ? '' : char;
    }
    if (char === '{') return this.group(depth);
    if (char === '\\') return this.command(depth + 1).text;
    if (char === '^' || char === '_') return '';
    this.position += 1;
    return char;
  }

  /** An optional argument in square brackets, or null. */
  private optional(depth: number): string | null {
    this.skipBlanks();
    if (this.source[this.position] !== '[') return null;
    const close = this.source.indexOf(']', this.position);
    if (close === -1) return null;
    const inner = this.source.slice(this.position + 1, close);
    this.position = close + 1;
    return convert(inner, depth + 1);
  }

  private command(depth: number): Piece {
    this.position += 1;
    const start = this.position;
    while (isLetter(this.source[this.position])) this.position += 1;
    if (this.position === start) {
      const char = this.source[this.position];
      if (char === undefined) return piece('');
      this.position += 1;
      return piece(singleCharacters.get(char) ?? char);
    }
    return this.named(this.source.slice(start, this.position), depth);
  }

  private named(name: string, depth: number): Piece {
    if (FRACTIONS.has(name)) {
      const above = this.argument(depth).trim();
      const below = this.argument(depth).trim();
      return piece(`${parenthesised(above)}/${parenthesised(below)}`);
    }
    if (name === 'binom') {
      const n = this.argument(depth).trim();
      const k = this.argument(depth).trim();
      return piece(`C(${n}, ${k})`);
    }
    if (name === 'sqrt') {
      const index = this.optional(depth);
      const radicand = this.argument(depth).trim();
      const sign = index ? `${script(index, superscripts, '^')}√` : '√';
      return piece(`${sign}${parenthesised(radicand)}`);
    }
    if (CONTENT_COMMANDS.has(name)) {
      if (name === 'overset' || name === 'underset' || name === 'stackrel') this.argument(depth);
      return piece(this.argument(depth));
    }
    if (name === 'textcolor' || name === 'colorbox') {
      this.argument(depth);
      return piece(this.argument(depth));
    }
    if (name === 'color' || HIDDEN_COMMANDS.has(name)) {
      this.argument(depth);
      return piece(name.endsWith('space') ? ' ' : '');
    }
    const accent = accents.get(name);
    if (accent !== undefined) {
      const content = this.argument(depth);
      return piece(Array.from(content).length === 1 ? `${content}${accent}` : content);
    }
    if (name === 'begin' || name === 'end') {
      const environment = this.argument(depth);
      // An array's column layout ("{cc}") is not content.
      if (name === 'begin' && /^(array|tabular)\*?$/.test(environment)) this.argument(depth);
      return piece(' ');
    }
    if (name === 'left' || name === 'right' || name === 'middle' || /^[bB]igg?[lr]?$/.test(name)) {
      this.skipBlanks();
      // "\right." closes nothing visible.
      if (this.source[this.position] === '.') this.position += 1;
      return piece('');
    }
    const symbol = symbols.get(name);
    if (symbol !== undefined) return piece(symbol);
    if (OPERATOR_NAMES.has(name)) return piece(name, true);
    // An unknown command before a group shows the group; alone, its name.
    this.skipBlanks();
    if (this.source[this.position] === '{') return piece('');
    return piece(name, true);
  }
}

function convert(text: string, depth: number): string {
  return new TexReader(text.trim()).sequence(depth, false).replace(/\s+/g, ' ').trim();
}

/** A readable one-line rendering of TeX source. */
export function latexToPlainText(text: string): string {
  return convert(text, 0);
}

export function toSuperscript(text: string): string {
  return Array.from(text, (character) => superscripts.get(character) ?? character).join('');
}

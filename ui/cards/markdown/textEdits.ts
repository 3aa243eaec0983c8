// Markdown edits at a selection, as pure functions: the new text and the range to select after.

export interface TextSelection {
  start: number;
  end: number;
}

export interface TextEdit {
  text: string;
  selection: TextSelection;
}

export const FENCE = '```';
export const LINK_ADDRESS_PLACEHOLDER = 'https://';

function replaceRange(text: string, { start, end }: TextSelection, insert: string): string {
  return text.slice(0, start) + insert + text.slice(end);
}

const caretAt = (offset: number): TextSelection => ({ start: offset, end: offset });

/** Wraps the selection (or the placeholder) and selects the wrapped part, so typing replaces it. */
export function wrapSelection(
  text: string,
  selection: TextSelection,
  prefix: string,
  suffix: string,
  placeholder: string,
): TextEdit {
  const inner =
    selection.start === selection.end ? placeholder : text.slice(selection.start, selection.end);
  const innerStart = selection.start + prefix.length;
  return {
    text: replaceRange(text, selection, prefix + inner + suffix),
    selection: { start: innerStart, end: innerStart + inner.length },
  };
}

/** Puts a prefix before every selected line, blank lines included ("Text" when nothing is selected). */
export function prefixLines(
  text: string,
  selection: TextSelection,
  prefixFor: (lineIndex: number) => string,
): TextEdit {
  const selected =
    selection.start === selection.end ? 'Text' : text.slice(selection.start, selection.end);
  const inserted = selected
    .split('\n')
    .map((line, index) => prefixFor(index) + line)
    .join('\n');
  return {
    text: replaceRange(text, selection, inserted),
    selection: caretAt(selection.start + inserted.length),
  };
}

/** Replaces the selection by a block, kept apart from the text around it by a blank line. */
export function insertBlock(text: string, selection: TextSelection, block: string): TextEdit {
  const before = text.slice(0, selection.start);
  const after = text.slice(selection.end);
  const leading = before !== '' && !before.endsWith('\n') ? '\n\n' : '';
  const trailing = after !== '' && !after.startsWith('\n') ? '\n\n' : '';
  const head = before + leading + block + trailing;
  return { text: head + after, selection: caretAt(head.length) };
}

/** A link around the selection (or "Linktext"), with the address placeholder selected. */
export function insertLink(text: string, selection: TextSelection): TextEdit {
  const label =
    selection.start === selection.end ? 'Linktext' : text.slice(selection.start, selection.end);
  const addressStart = selection.start + 1 + label.length + 2;
  return {
    text: replaceRange(text, selection, `[${label}](${LINK_ADDRESS_PLACEHOLDER})`),
    selection: { start: addressStart, end: addressStart + LINK_ADDRESS_PLACEHOLDER.length },
  };
}

export const insertHeading = (text: string, selection: TextSelection): TextEdit =>
  prefixLines(text, selection, () => '## ');

/**
 * Right after the code button the placeholder "code" sits selected inside an empty fence;
 * a pasted fenced block then takes the place of that whole fence instead of nesting in it.
 * Null when the state or the pasted text does not fit.
 */
export function replaceCodePlaceholder(
  text: string,
  selection: TextSelection,
  pasted: string,
): TextEdit | null {
  const block = pasted.trim();
  if (!block.startsWith(FENCE)) return null;
  if (text.slice(selection.start, selection.end) !== 'code') return null;
  const fenceStart = selection.start - 4;
  const fenceEnd = selection.end + 4;
  if (fenceStart < 0) return null;
  if (text.slice(fenceStart, selection.start) !== `${FENCE}\n`) return null;
  if (text.slice(selection.end, fenceEnd) !== `\n${FENCE}`) return null;
  return {
    text: replaceRange(text, { start: fenceStart, end: fenceEnd }, block),
    selection: caretAt(fenceStart + block.length),
  };
}

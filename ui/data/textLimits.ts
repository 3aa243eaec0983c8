// How much text the program takes from outside, as the backend bounds it (src/text_limits.h):
// one side of a card 1 MiB of UTF-8, a CSV or TSV file for import 64 MiB. The longest real card
// seen holds about 82,000 characters; a hostile file must not fill the collection with texts no
// screen can show, nor hold the window for a minute while it is read.
export const MAX_CARD_SIDE_BYTES = 1024 * 1024;
export const MAX_IMPORT_FILE_BYTES = 64 * 1024 * 1024;

/** Whether `text`, written as UTF-8, takes at most `limit` bytes. */
export function fitsUtf8(text: string, limit: number): boolean {
  // A UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair four for two units): most
  // texts need no count.
  if (text.length * 3 <= limit) return true;
  if (text.length > limit) return false;
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0x80) bytes += 1;
    else if (code < 0x800) bytes += 2;
    else if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        bytes += 4;
        i += 1;
      } else {
        bytes += 3; // a lone surrogate is written as U+FFFD
      }
    } else bytes += 3;
    if (bytes > limit) return false;
  }
  return true;
}

export const fitsCardSide = (text: string): boolean => fitsUtf8(text, MAX_CARD_SIDE_BYTES);

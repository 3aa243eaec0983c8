/*
 * Decodes the code point at the start of a byte string: the lead byte gives the length, and each
 * following byte adds six bits.
 */
#include "shell/utf8.h"

namespace shell {

// The input must not be empty, as the first byte is read unchecked. An ill-formed sequence reports
// the length of its usable start, at least 1, so a caller can go on from the offending byte: e2 82
// 41 gives length 2, and 41 is then read as "A".
DecodedCodePoint decode_utf8(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  const DecodedCodePoint invalid{kReplacementCharacter, 1, false};
  std::size_t length = 0;
  char32_t code_point = 0;
  // The range of the second byte narrows where it would allow an overlong form, a surrogate or a
  // code point above U+10FFFF.
  unsigned char low = 0x80, high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code_point = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code_point = lead & 0x0f;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return invalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {kReplacementCharacter, i, false};
    const unsigned char next = byte(i);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xbf)) {
      return {kReplacementCharacter, i, false};
    }
    code_point = code_point << 6 | (next & 0x3f);
  }
  return {code_point, length, true};
}

}  // namespace shell

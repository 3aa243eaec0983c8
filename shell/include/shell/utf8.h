// UTF-8 decoding as the Unicode standard defines it: overlong forms, surrogates and code points
// above U+10FFFF are ill-formed.
#pragma once

#include <cstddef>
#include <string_view>

namespace shell {

struct DecodedCodePoint {
  char32_t code_point = 0;  // U+FFFD when not valid
  // Bytes taken: the well-formed sequence, or else the maximal ill-formed part (at least 1),
  // which a decoder replaces by one U+FFFD as browsers do.
  std::size_t length = 0;
  bool valid = false;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at the start of `bytes`, which must not be empty.
DecodedCodePoint decode_utf8(std::string_view bytes);

}  // namespace shell

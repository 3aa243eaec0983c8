#include "card_persistence/unicode_trim.h"

#include <cstddef>

#include "shell/utf8.h"

namespace korvan::card_persistence {
namespace {

// Unicode's White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point at the start of `text` when it is white space; its length in bytes, else 0.
// Ill-formed bytes (an overlong C0 A0, say) are text, never white space.
std::size_t white_space_length(std::string_view text) {
  const auto decoded = shell::decode_utf8(text);
  return decoded.valid && is_white_space(decoded.code_point) ? decoded.length : 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t length = white_space_length(text.substr(begin));
    if (length == 0) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Back to the first byte of the last code point.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    if (white_space_length(text.substr(start, end - start)) != end - start) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace korvan::card_persistence

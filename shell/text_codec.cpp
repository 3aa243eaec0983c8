/*
 * Writes bytes as JSON string literals, valid UTF-8 or base64, and reads base64 back. The JSON and
 * UTF-8 functions step through their input with decode_utf8 and put U+FFFD where a sequence is
 * ill-formed, so neither fails on bad bytes. Both base64 directions rest on one alphabet, from
 * which the decoding table is built at compile time.
 */
#include "shell/text_codec.h"

#include <array>
#include <cstdint>

#include "shell/utf8.h"

namespace shell {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// Appends the sequence at the start of `rest` (U+FFFD for an ill-formed one) and moves `at`
// past it.
void append_valid(std::string& out, std::string_view rest, std::size_t& at) {
  const auto decoded = decode_utf8(rest);
  if (decoded.valid) {
    out.append(rest.substr(0, decoded.length));
  } else {
    out += kReplacement;
  }
  at += decoded.length;
}

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  // Bytes that stay as they are go out in runs: most stored text is a single run.
  std::size_t run = 0;
  // Bytes from run up to end are not copied yet. Whatever writes something else flushes first,
  // then moves run past the input it replaced.
  const auto flush = [&](std::size_t end) { out.append(text.data() + run, end - run); };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const auto decoded = decode_utf8(text.substr(i));
      if (!decoded.valid) {
        flush(i);
        out += kReplacement;
        run = i + decoded.length;
      }
      i += decoded.length;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    flush(i);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
    run = ++i;
  }
  flush(text.size());
  out += '"';
}

std::string valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      text += bytes[i++];
      continue;
    }
    append_valid(text, bytes.substr(i), i);
  }
  return text;
}

std::string encode_base64(std::string_view bytes) {
  // Four characters for each started group of three bytes, all '=' at first, so padding is
  // whatever the loop leaves alone. One byte "M" gives two digits, 19 and 16, and so "TQ==".
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  const auto byte = [&bytes](std::size_t i) {
    return i < bytes.size() ? static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) : 0u;
  };
  std::size_t out = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    const std::size_t digits = std::min<std::size_t>(bytes.size() - i, 3) + 1;  // rest is '='
    for (std::size_t d = 0; d < digits; ++d) {
      text[out + d] = kBase64Alphabet[(group >> (18 - 6 * d)) & 63];
    }
    out += 4;
  }
  return text;
}

constexpr std::array<std::int8_t, 256> kBase64Values = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<std::uint8_t>(kBase64Alphabet[i])] = i;
  return values;
}();

// Padding is optional; anything outside the alphabet is refused.
std::optional<std::string> decode_base64(std::string_view text) {
  std::size_t end = text.size();
  if (end % 4 == 0 && end > 0 && text[end - 1] == '=') --end;
  if (end % 4 == 3 && text[end - 1] == '=') --end;
  // A single left-over character carries 6 bits, too few for a byte.
  if (end % 4 == 1) return std::nullopt;
  std::string bytes(end * 6 / 8, '\0');
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t out = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const int value = kBase64Values[static_cast<std::uint8_t>(text[i])];
    if (value < 0) return std::nullopt;
    // Old bits shifted out at the top do no harm, as at most the lowest 12 are still needed. "TQ"
    // gives 19 << 6 | 16 = 1232; shifted right by 4 that is 77, "M", and the last four bits are
    // dropped.
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes[out++] = static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

}  // namespace shell

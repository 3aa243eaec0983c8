#include "json/writer.h"

namespace korvan::json {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `bytes`; for an ill-formed one,
// the negated length of its longest valid prefix (at least 1), which becomes one U+FFFD.
int utf8_sequence(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  int length = 0;
  unsigned char low = 0x80, high = 0xbf;  // range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= bytes.size()) return -i;
    const unsigned char next = byte(i);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xbf)) return -i;
  }
  return length;
}

}  // namespace

std::string quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const int length = utf8_sequence(text.substr(i));
    if (length > 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += "\xef\xbf\xbd";
      i += -length;
    }
  }
  out += '"';
  return out;
}

std::string array(std::span<const std::string> values) {
  std::string out = "[";
  for (const auto& value : values) {
    if (out.size() > 1) out += ',';
    out += value;
  }
  return out + "]";
}

ObjectWriter& ObjectWriter::key(std::string_view key) {
  if (out_.size() > 1) out_ += ',';
  out_ += quote(key);
  out_ += ':';
  return *this;
}

ObjectWriter& ObjectWriter::text(std::string_view key, std::string_view value) {
  this->key(key).out_ += quote(value);
  return *this;
}

ObjectWriter& ObjectWriter::optional_text(std::string_view key,
                                          const std::optional<std::string>& value) {
  return value ? text(key, *value) : null(key);
}

ObjectWriter& ObjectWriter::integer(std::string_view key, std::int64_t value) {
  this->key(key).out_ += std::to_string(value);
  return *this;
}

ObjectWriter& ObjectWriter::boolean(std::string_view key, bool value) {
  this->key(key).out_ += value ? "true" : "false";
  return *this;
}

ObjectWriter& ObjectWriter::null(std::string_view key) {
  this->key(key).out_ += "null";
  return *this;
}

ObjectWriter& ObjectWriter::raw(std::string_view key, std::string_view json) {
  this->key(key).out_ += json;
  return *this;
}

}  // namespace korvan::json

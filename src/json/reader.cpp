/*
 * Pulls typed values out of JSON text in one forward pass and words failures as errors that can
 * carry their place. The read_value overloads call the Reader's token methods; containers go
 * through open and then next_element or next_member until these return false. They all move
 * position_, an offset into text_. With a feed, text_ views window_, which fetch lengthens and
 * release shortens, so an offset holds until the next release but a view of text_ only until the
 * next fetch. Tagged values are first rebuilt as text without their tag and then read by a second
 * Reader.
 */
#include "json/reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "json/writer.h"

namespace korvan::json {
namespace {

// Kept unsigned so that it compares with parsed magnitudes without a sign conversion; kI64Max + 1
// is the magnitude of the lowest int64.
constexpr std::uint64_t kI64Max =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// A float the way error messages show it: the shortest digits that read back as the same
// value, plain up to 16 integer digits ("1.0", "0.001", "1234.5"), else with an exponent
// ("1e20", "1.5e-7").
std::string float_text(double value) {
  // The scientific form gives the shortest digits and the exponent separately, and the point is
  // then placed by hand. 1234.5 is written as "1.2345e+03": digits "12345", exponent 3, point 4,
  // hence "1234" + "." + "5".
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, written.ptr - buffer);  // "-1.2345e+03"
  const bool negative = scientific.starts_with('-');
  const auto e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  const auto exponent_text = scientific.substr(e + 1);
  // std::from_chars takes a minus sign but no plus sign, so a leading '+' has to be stepped over
  // or the exponent would stay 0.
  std::from_chars(exponent_text.data() + (exponent_text.starts_with('+') ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point

  std::string out = negative ? "-" : "";
  // A whole number: zeros fill up to the point and ".0" marks it as a float. 1e15 has point 16 and
  // is still written out; 1e16 has point 17 and becomes "1e16".
  if (point >= length && point <= 16) {
    out += digits + std::string(point - length, '0') + ".0";
  } else if (point > 0 && point <= 16) {
    out += digits.substr(0, point) + "." + digits.substr(point);
  } else if (point > -5 && point <= 0) {
    out += "0." + std::string(-point, '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (length > 1) out += "." + digits.substr(1);
    out += "e" + std::to_string(point - 1);
  }
  return out;
}

// A string in an error message: quoted, with quotes, backslashes and control characters
// escaped.
std::string quoted_for_message(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\u{";
          if (c >= 0x10) out += kHex[c >> 4];
          out += kHex[c & 0xf];
          out += '}';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Encodes one code point in one to four bytes. It does not check for surrogates; Reader::string
// has joined or refused them before it calls this.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// The length of the well-formed UTF-8 sequence at the start of `bytes` (its first byte is
// not ASCII), or 0.
std::size_t utf8_sequence(std::string_view bytes) {
  // The lead byte fixes the length, and for four leads also a narrower range for the second byte:
  // 0xe0 and 0xf0 would otherwise allow overlong forms, 0xed surrogates, and 0xf4 code points
  // above 0x10ffff. Leads 0xc0 and 0xc1 are refused because they could only start overlong forms.
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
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
    return 0;
  }
  // The size is tested first, so a sequence cut off by the end of `bytes` gives 0 and no byte past
  // the end is read.
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xbf) return 0;
  }
  return length;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// From `at`, the end of the bytes that need no look of their own inside a string: ASCII that
// is neither a quote, a backslash nor a control character. Eight at a time, as most of a
// large document's bytes are such text; the byte-wise loop of the caller takes it from there.
std::size_t plain_ascii_end(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  // Nonzero exactly when some byte of the word is zero. A borrow can also mark a byte above a true
  // zero, so the result tells whether there is one, not where; that is all the loop below asks,
  // and it makes byte order irrelevant.
  const auto has_zero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
  while (at + 8 <= text.size()) {
    std::uint64_t word;
    // memcpy allows a load from an unaligned address.
    std::memcpy(&word, text.data() + at, 8);
    // A byte is special when it has its high bit set, is below 0x20, is '"' or is '\\'.
    const std::uint64_t special = (word & kHighs) | has_zero(word & (kOnes * 0xe0)) |
                                  has_zero(word ^ (kOnes * '"')) | has_zero(word ^ (kOnes * '\\'));
    // The word is left unconsumed as a whole, so the result may lie up to seven plain bytes before
    // the special one. Fewer than eight remaining bytes are left to the caller too.
    if (special != 0) break;
    at += 8;
  }
  return at;
}

}  // namespace

// A parsed number in the narrowest kind that holds it; `kind` tells which one of the three fields
// is meaningful. Negative zero written as an integer counts as positive.
struct Reader::Number {
  enum class Kind { negative, positive, floating } kind;
  std::int64_t negative = 0;   // kind negative: below zero
  std::uint64_t positive = 0;  // kind positive: zero or above
  double floating = 0;
};

Error read_error(std::string text) { return {std::move(text), Error::Kind::argument}; }

// Asks the feed for more until `count` bytes lie ahead of position_. When the feed ends first it
// returns false, yet whatever did arrive is visible in text_, which string() relies on for a
// sequence near the end.
bool Reader::fetch(std::size_t count) {
  if (feed_ == nullptr) return false;
  while (position_ + count > window_.size()) {
    if (!feed_->more(window_)) {
      text_ = window_;
      return false;
    }
  }
  // Growing window_ may move its bytes, so text_ must be pointed at it again before anyone reads
  // through it.
  text_ = window_;
  return true;
}

// Drops the consumed front of the window, so that a long fed text need not be held whole. It waits
// for kept_bytes_ consumed bytes, since every erase moves the rest of the window. Offsets taken
// earlier are wrong afterwards, which is why it runs only at the start of next_element and
// next_member, between values.
void Reader::release() {
  if (feed_ == nullptr || position_ < kept_bytes_) return;
  const std::string_view gone = text_.substr(0, position_);
  const std::size_t lines = static_cast<std::size_t>(std::count(gone.begin(), gone.end(), '\n'));
  if (lines > 0) {
    // Line counts and the start of the current line are saved before the bytes go, because place()
    // can no longer scan them. The line start is an offset in the whole text: with 100 bytes
    // dropped before and the last line feed at 30, it is 131.
    dropped_lines_ += lines;
    dropped_line_start_ = dropped_ + gone.rfind('\n') + 1;
  }
  window_.erase(0, position_);
  dropped_ += position_;
  position_ = 0;
  text_ = window_;
}

void Reader::skip_space() {
  while (has(1)) {
    const char c = text_[position_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++position_;
  }
}

// Skips white space and returns the next byte without consuming it, or '\0' at the end. A NUL byte
// in the text looks the same; at_end() tells the two apart.
char Reader::peek() {
  skip_space();
  return position_ < text_.size() ? text_[position_] : '\0';
}

bool Reader::at_end() {
  skip_space();
  return position_ >= text_.size();
}

std::string Reader::place() const {
  // Argument errors carry no place. A reader over collected text reports the place stored with
  // that text, as its own offsets belong to the rebuilt copy.
  if (form_ == Form::argument) return {};
  if (place_) return *place_;
  // Line and column of the point after the last byte consumed: the column is how many bytes
  // of its line had been read.
  const std::size_t end = std::min(position_, text_.size());
  std::size_t line = 1 + dropped_lines_;
  std::size_t line_start = dropped_line_start_;
  for (std::size_t i = 0; i < end; ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = dropped_ + i + 1;
    }
  }
  return " at line " + std::to_string(line) + " column " +
         std::to_string(dropped_ + end - line_start);
}

Error Reader::error_after(std::string message) const {
  return read_error(std::move(message) + place());
}

Error Reader::error_here(std::string message) const {
  // Works on a copy, so the position of this reader stays where it was.
  Reader at(*this);
  if (at.position_ < at.text_.size()) ++at.position_;  // the byte looked at counts as read
  return at.error_after(std::move(message));
}

Error Reader::eof(std::string_view what) const {
  return error_after("EOF while parsing " + std::string(what));
}

Result<void> Reader::hex_escape(std::uint32_t& unit) {
  unit = 0;
  for (int i = 0; i < 4; ++i) {
    if (!has(1)) return eof("a string");
    const char c = text_[position_++];
    unit <<= 4;
    if (is_digit(c)) {
      unit |= static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      unit |= static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      unit |= static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return error_after("invalid escape");
    }
  }
  return {};
}

// Decodes a string into `out`; position_ must stand on the opening quote, which is stepped over
// unchecked. Each round copies a run of plain bytes and then handles the one byte that ended it:
// the closing quote, an escape or a control character. On failure `out` may hold the part decoded
// so far.
Result<void> Reader::string(std::string& out) {
  out.clear();
  ++position_;  // the opening quote
  for (;;) {
    // Plain bytes up to the next quote, backslash or control character go over at once.
    std::size_t run = plain_ascii_end(text_, position_);
    for (;;) {
      // `run` is an offset, not a pointer, so it survives the window being moved by fetch.
      if (run >= text_.size()) {
        // A feed's text may go on: the string's bytes so far stay in the window.
        if (!fetch(run + 1 - position_)) break;
        run = plain_ascii_end(text_, run);
        continue;
      }
      const auto c = static_cast<unsigned char>(text_[run]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      if (c < 0x80) {
        ++run;
        continue;
      }
      // Four bytes is the longest sequence. A failed fetch is no error here: utf8_sequence decides
      // from the bytes present whether the sequence is whole.
      if (run + 4 > text_.size()) fetch(run + 4 - position_);  // a sequence may be cut
      const std::size_t length = utf8_sequence(text_.substr(run));
      if (length == 0) {
        out.append(text_.substr(position_, run - position_));
        // Only the first byte of the bad sequence counts as read, which sets the column in the
        // message.
        position_ = run + 1;
        return error_after("invalid unicode code point");
      }
      run += length;
    }
    out.append(text_.substr(position_, run - position_));
    position_ = run;
    if (!has(1)) return eof("a string");
    const char c = text_[position_++];
    if (c == '"') return {};
    if (c != '\\')
      return error_after("control character (\\u0000-\\u001F) found while parsing a string");
    if (!has(1)) return eof("a string");
    switch (text_[position_++]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        std::uint32_t unit = 0;
        // The unit may be half of a pair. Code points above 0xffff are written as two escapes, a
        // unit from 0xd800 to 0xdbff and then one from 0xdc00 to 0xdfff.
        if (auto hex = hex_escape(unit); !hex) return hex;
        // A trailing surrogate is worded as the leading one is: the pair lacks its lead.
        if (unit >= 0xdc00 && unit <= 0xdfff)
          return error_after("lone leading surrogate in hex escape");
        if (unit >= 0xd800 && unit <= 0xdbff) {
          // The result is ignored because the two substr calls below cope with a short text: a
          // missing byte compares unequal and takes the matching error path. The second call
          // cannot start past the end, as the first found a backslash.
          has(2);  // the low half's escape, where the text has it
          if (text_.substr(position_, 1) != "\\") {
            return error_after("lone leading surrogate in hex escape");
          }
          if (text_.substr(position_ + 1, 1) != "u") {
            position_ = std::min(position_ + 2, text_.size());
            return error_after("unexpected end of hex escape");
          }
          position_ += 2;
          std::uint32_t low = 0;
          if (auto hex = hex_escape(low); !hex) return hex;
          if (low < 0xdc00 || low > 0xdfff)
            return error_after("lone leading surrogate in hex escape");
          unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
        }
        append_utf8(out, unit);
        break;
      }
      default: return error_after("invalid escape");
    }
  }
}

// Checks the JSON grammar first and converts afterwards. position_ must stand on '-' or a digit.
// Only offsets are kept while scanning, since each has() may fetch and move the text.
Result<Reader::Number> Reader::number() {
  const std::size_t start = position_;
  const bool negative = text_[position_] == '-';
  if (negative) ++position_;
  // Consumes a run of digits and returns how many there were; zero after a point or an exponent is
  // an error.
  const auto digits = [&] {
    const std::size_t from = position_;
    while (has(1) && is_digit(text_[position_])) ++position_;
    return position_ - from;
  };
  if (!has(1)) return eof("a value");
  if (!is_digit(text_[position_])) return error_here("invalid number");
  const std::size_t integer_start = position_;
  // A leading zero must stand alone: "0" and "0.5" pass, "01" is refused at the 1.
  if (text_[position_] == '0') {
    ++position_;
    if (has(1) && is_digit(text_[position_])) return error_here("invalid number");
  } else {
    digits();
  }
  const std::size_t integer_end = position_;
  bool is_float = false;
  if (has(1) && text_[position_] == '.') {
    ++position_;
    is_float = true;
    if (digits() == 0) return !has(1) ? eof("a value") : error_here("invalid number");
  }
  if (has(1) && (text_[position_] == 'e' || text_[position_] == 'E')) {
    ++position_;
    is_float = true;
    if (has(1) && (text_[position_] == '+' || text_[position_] == '-')) ++position_;
    if (digits() == 0) return !has(1) ? eof("a value") : error_here("invalid number");
  }

  Number number{};
  if (!is_float) {
    std::uint64_t magnitude = 0;
    const auto parsed =
        std::from_chars(text_.data() + integer_start, text_.data() + integer_end, magnitude);
    if (parsed.ec == std::errc()) {
      // "-0" lands here as positive 0, so unsigned readers accept it.
      if (!negative || magnitude == 0) {
        number.kind = Number::Kind::positive;
        number.positive = magnitude;
        return number;
      }
      // The magnitude 9223372036854775808 is allowed for negatives only. Its positive value does
      // not fit an int64 and so could not be negated there, hence the direct use of min().
      if (magnitude <= kI64Max + 1) {
        number.kind = Number::Kind::negative;
        number.negative = magnitude == kI64Max + 1 ? std::numeric_limits<std::int64_t>::min()
                                                   : -static_cast<std::int64_t>(magnitude);
        return number;
      }
    }
    // Beyond 64 bits: a floating point value.
  }
  // Reached by anything with a point or exponent and by integers too large for the two integer
  // kinds; 18446744073709551616 ends up as a float.
  number.kind = Number::Kind::floating;
  const std::string_view written = text_.substr(start, position_ - start);
  const auto parsed =
      std::from_chars(written.data(), written.data() + written.size(), number.floating);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Too small reads as zero; too large has no value.
    const auto e = written.find_first_of("eE");
    const bool tiny = e != std::string_view::npos
                          ? written.substr(e + 1).starts_with('-')
                          : text_.substr(integer_start, integer_end - integer_start) == "0";
    if (!tiny) return error_after("number out of range");
    number.floating = negative ? -0.0 : 0.0;
  }
  return number;
}

// Consumes `word` byte by byte, so "tru" at the end of the text is an EOF and "trx" is refused at
// the x. It does not look at what follows the word; the caller's next step meets that.
Result<void> Reader::literal(std::string_view word) {
  for (char c : word) {
    if (!has(1)) return eof("a value");
    if (text_[position_] != c) return error_here("expected ident");
    ++position_;
  }
  return {};
}

std::string Reader::describe(const Number& number) const {
  switch (number.kind) {
    case Number::Kind::negative: return "integer `" + std::to_string(number.negative) + "`";
    case Number::Kind::positive: return "integer `" + std::to_string(number.positive) + "`";
    default: return "floating point `" + float_text(number.floating) + "`";
  }
}

Error Reader::out_of_range(const Number& number, std::string_view expected) const {
  return error_after("invalid value: " + describe(number) + ", expected " + std::string(expected));
}

// Builds the error for a value of the wrong type. The value is consumed first, so the place is
// after it and a malformed value reports its own syntax error instead. For an object or array only
// the opening bracket is consumed.
Error Reader::invalid_type(std::string_view expected) {
  const auto wrong = [&](const std::string& found) {
    return error_after("invalid type: " + found + ", expected " + std::string(expected));
  };
  switch (peek()) {
    case '\0': return eof("a value");
    case '{': ++position_; return wrong("map");
    case '[': ++position_; return wrong("sequence");
    case '"': {
      std::string text;
      if (auto read = string(text); !read) return read.error();
      return wrong("string " + quoted_for_message(text));
    }
    case 'n':
      if (auto read = literal("null"); !read) return read.error();
      return wrong("null");
    case 't':
      if (auto read = literal("true"); !read) return read.error();
      return wrong("boolean `true`");
    case 'f':
      if (auto read = literal("false"); !read) return read.error();
      return wrong("boolean `false`");
    default: break;
  }
  if (text_[position_] == '-' || is_digit(text_[position_])) {
    auto read = number();
    if (!read) return read.error();
    return wrong(describe(read.value()));
  }
  return error_here("expected value");
}

// `expected` is only the wording for messages. Floats are refused as a type even when whole, so
// 1.0 gives "invalid type: floating point `1.0`, expected i64", whereas 9223372036854775808 has
// the right type and is an invalid value.
Result<std::int64_t> Reader::signed_integer(std::string_view expected) {
  const char c = peek();
  if (c != '-' && !is_digit(c)) return invalid_type(expected);
  auto read = number();
  if (!read) return read.error();
  const Number& n = read.value();
  if (n.kind == Number::Kind::negative) return n.negative;
  if (n.kind == Number::Kind::floating) {
    return error_after("invalid type: " + describe(n) + ", expected " + std::string(expected));
  }
  if (n.positive > kI64Max) return out_of_range(n, expected);
  return static_cast<std::int64_t>(n.positive);
}

// Any negative integer is an invalid value rather than an invalid type, as is one above `maximum`:
// with the limit of a u32, 4294967295 passes and 4294967296 does not.
Result<std::uint64_t> Reader::unsigned_integer(std::uint64_t maximum, std::string_view expected) {
  const char c = peek();
  if (c != '-' && !is_digit(c)) return invalid_type(expected);
  auto read = number();
  if (!read) return read.error();
  const Number& n = read.value();
  if (n.kind == Number::Kind::floating) {
    return error_after("invalid type: " + describe(n) + ", expected " + std::string(expected));
  }
  if (n.kind == Number::Kind::negative || n.positive > maximum) return out_of_range(n, expected);
  return n.positive;
}

Result<bool> Reader::boolean() {
  const char c = peek();
  if (c == 't') {
    if (auto read = literal("true"); !read) return read.error();
    return true;
  }
  if (c == 'f') {
    if (auto read = literal("false"); !read) return read.error();
    return false;
  }
  return invalid_type("a boolean");
}

// True when a null was consumed. False leaves the value unread for the caller, and a word that
// starts with n but is not null is an error.
Result<bool> Reader::null() {
  if (peek() != 'n') return false;
  if (auto read = literal("null"); !read) return read.error();
  return true;
}

// Steps over an opening bracket without checking it, so the caller must have peeked. The depth
// added here is taken back when next_element or next_member meets the closing bracket.
void Reader::open() {
  skip_space();
  ++position_;
  ++depth_;
}

// Reads a key and its colon, leaving position_ just before the value. at_end() separates a text
// that stops here from one with a wrong byte, which need different messages.
Result<void> Reader::key_then_colon(std::string& key) {
  if (peek() != '"') {
    return at_end() ? eof("an object") : error_here("key must be a string");
  }
  if (auto read = string(key); !read) return read;
  if (peek() != ':') return at_end() ? eof("an object") : error_here("expected `:`");
  ++position_;
  return {};
}

// Moves to the next element: true leaves position_ before it, false means the closing bracket was
// consumed. `first` starts as true and is cleared here; it decides whether a comma is required.
// The caller must read or skip the element before calling again.
Result<bool> Reader::next_element(bool& first) {
  release();
  const char c = peek();
  if (c == '\0') return eof("a list");
  if (c == ']') {
    ++position_;
    if (depth_ > 0) --depth_;
    return false;
  }
  if (!first) {
    if (c != ',') return error_here("expected `,` or `]`");
    ++position_;
    const char next = peek();
    if (next == '\0') return eof("a value");
    // The comma is already consumed, so a bracket right after it can be named as a trailing comma
    // instead of failing as a value.
    if (next == ']') return error_here("trailing comma");
  }
  first = false;
  return true;
}

// As next_element, but for objects: true also means that `key` holds the decoded key and its colon
// has been passed. Duplicate keys are not noticed here.
Result<bool> Reader::next_member(bool& first, std::string& key) {
  release();
  const char c = peek();
  if (c == '\0') return eof("an object");
  if (c == '}') {
    ++position_;
    if (depth_ > 0) --depth_;
    return false;
  }
  if (!first) {
    if (c != ',') return error_here("expected `,` or `}`");
    ++position_;
    const char next = peek();
    if (next == '\0') return eof("an object");
    if (next == '}') return error_here("trailing comma");
  }
  first = false;
  if (auto read = key_then_colon(key); !read) return read.error();
  return true;
}

// Expects the closing bracket after `count` elements of a record given as an array have been read.
// `first` is false, so a further element needs its comma. Only a collected reader goes on to count
// the surplus for the message; otherwise the first extra element ends the read.
Result<void> Reader::end_of_record_array(std::size_t count) {
  bool first = false;
  auto more = next_element(first);
  if (!more) return more.error();
  if (!more.value()) return {};
  if (collected_) {
    return detail::too_many_elements(*this, count, std::to_string(count) + " elements in sequence");
  }
  return error_here("trailing characters");
}

Result<void> Reader::skip_value() { return skip(false); }

// Checks one whole value and discards it. `closers` holds the brackets still owed, innermost last:
// {"a":[1]} grows it to "}]" and pops both after the 1. Unlike next_element it never calls
// release(), so an offset taken before the call still marks the start of the value. depth_ stays
// unchanged.
Result<void> Reader::skip(bool limited) {
  // Iterative, so that nesting depth costs a byte of `closers` per level and never the stack.
  std::string closers;
  std::string scratch;
  for (;;) {
    // A value.
    const char c = peek();
    if (c == '\0') return eof("a value");
    if (c == '{' || c == '[') {
      // The containers already open around this value count too, and the 1 stands for the one
      // about to be entered.
      if (limited && depth_ + closers.size() + 1 > kMaxDepth) {
        return error_here("recursion limit exceeded");
      }
      ++position_;
      const char close = c == '{' ? '}' : ']';
      if (peek() == close) {
        ++position_;  // empty: what follows it comes next
      } else {
        closers += close;
        if (close == '}') {
          // An object's first key is read here and later ones after their comma, so the top of the
          // loop always stands before a value.
          if (auto key = key_then_colon(scratch); !key) return key;
        }
        continue;
      }
    } else if (c == '"') {
      if (auto read = string(scratch); !read) return read;
    } else if (c == 'n' || c == 't' || c == 'f') {
      if (auto read = literal(c == 'n' ? "null" : c == 't' ? "true" : "false"); !read) return read;
    } else if (c == '-' || is_digit(c)) {
      if (auto read = number(); !read) return read.error();
    } else {
      return error_here("expected value");
    }
    // What follows it, up to the next value.
    for (;;) {
      // Tested before peeking, so nothing after the outermost value is looked at; a lone number or
      // string returns right here.
      if (closers.empty()) return {};
      const char close = closers.back();
      const char next = peek();
      if (next == '\0') return eof(close == '}' ? "an object" : "a list");
      if (next == close) {
        ++position_;
        closers.pop_back();
        // One value may end several containers, so closing brackets are taken until a comma or the
        // outermost end.
        continue;
      }
      if (next != ',')
        return error_here(close == '}' ? "expected `,` or `}`" : "expected `,` or `]`");
      ++position_;
      if (peek() == close) return error_here("trailing comma");
      if (close == '}') {
        if (auto key = key_then_colon(scratch); !key) return key;
      }
      break;
    }
  }
}

namespace {

// "one of `a`, `b`, `c`", "`a` or `b`", "`a`"
std::string one_of(std::span<const std::string_view> names) {
  const auto ticked = [](std::string_view name) { return "`" + std::string(name) + "`"; };
  if (names.empty()) return "there are no variants";
  if (names.size() == 1) return ticked(names[0]);
  if (names.size() == 2) return ticked(names[0]) + " or " + ticked(names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += ticked(names[i]);
  }
  return out;
}

}  // namespace

// Finds the tag of a variant wherever it stands in an object, and gathers the other members as
// JSON text to be read once the type is known. With tag key "type" and tags "a" and "b",
// {"x":1,"type":"b","y":[2]} gives alternative 1 and {"x":1,"y":[2]}. In an array the tag is the
// first element, so ["b",1] gives [1].
Result<Reader::Collected> Reader::collect_tagged(std::string_view tag_key,
                                                 std::span<const std::string_view> tags,
                                                 std::string_view expected) {
  const char first_byte = peek();
  if (first_byte != '{' && first_byte != '[') return invalid_type(expected);
  if (depth_ + 1 > kMaxDepth) return error_here("recursion limit exceeded");
  open();

  std::optional<std::size_t> tag;
  const auto read_tag = [&]() -> Result<void> {
    if (peek() != '"') return invalid_type("variant identifier");
    std::string name;
    if (auto read = string(name); !read) return read;
    const auto found = std::find(tags.begin(), tags.end(), name);
    if (found == tags.end()) {
      return error_after("unknown variant `" + name + "`, expected " + one_of(tags));
    }
    // The index into `tags` is the result, so the caller's list must keep the order of its
    // alternatives.
    tag = static_cast<std::size_t>(found - tags.begin());
    return {};
  };
  // Appends the next value's text as it stands.
  Collected out;
  const auto collect = [&]() -> Result<void> {
    skip_space();
    const std::size_t start = position_;
    // The limited skip bounds nesting here, before the value is read again from the collected
    // text.
    if (auto skipped = skip(true); !skipped) return skipped;
    out.members.append(text_.substr(start, position_ - start));
    return {};
  };

  bool first = true;
  if (first_byte == '{') {
    out.members = "{";
    std::string key;
    for (;;) {
      auto more = next_member(first, key);
      if (!more) return more.error();
      if (!more.value()) break;
      if (key == tag_key) {
        if (tag) return error_after("duplicate field `" + key + "`");
        if (auto read = read_tag(); !read) return read.error();
        continue;
      }
      // A size of 1 means only the opening bracket is there, so no comma is due. The commas of the
      // source are not copied, because the tag may have stood between two members.
      if (out.members.size() > 1) out.members += ',';
      // next_member decoded the key, so it has to be escaped again.
      out.members += quote(key) + ":";
      if (auto read = collect(); !read) return read.error();
    }
    out.members += '}';
  } else {
    out.members = "[";
    for (;;) {
      auto more = next_element(first);
      if (!more) return more.error();
      if (!more.value()) break;
      if (!tag) {
        if (auto read = read_tag(); !read) return read.error();
        continue;
      }
      if (out.members.size() > 1) out.members += ',';
      if (auto read = collect(); !read) return read.error();
    }
    out.members += ']';
  }
  // Known only once the container is closed, as an object's tag may come last.
  if (!tag) return error_after("missing field `" + std::string(tag_key) + "`");
  out.alternative = *tag;
  // Taken after the closing bracket; errors from the later read of the members all report this
  // point.
  out.place = place();
  return out;
}

Reader Reader::collected(const Collected& collected) const {
  Reader reader(collected.members, form_);
  reader.place_ = collected.place;
  reader.collected_ = true;
  return reader;
}

// Call after the outermost value: only white space may remain.
Result<void> Reader::finish() {
  if (!at_end()) return error_here("trailing characters");
  return {};
}

Result<void> read_value(Reader& reader, std::string& out) {
  if (reader.peek() != '"') return reader.invalid_type("a string");
  return reader.string(out);
}

Result<void> read_value(Reader& reader, std::int64_t& out) {
  auto read = reader.signed_integer("i64");
  if (!read) return read.error();
  out = read.value();
  return {};
}

Result<void> read_value(Reader& reader, std::uint32_t& out) {
  auto read = reader.unsigned_integer(std::numeric_limits<std::uint32_t>::max(), "u32");
  if (!read) return read.error();
  // The cast loses nothing, since unsigned_integer has refused values above the maximum passed to
  // it. As in the other number overloads, `out` is untouched on failure.
  out = static_cast<std::uint32_t>(read.value());
  return {};
}

Result<void> read_value(Reader& reader, std::uint64_t& out) {
  auto read = reader.unsigned_integer(std::numeric_limits<std::uint64_t>::max(), "u64");
  if (!read) return read.error();
  out = read.value();
  return {};
}

Result<void> read_value(Reader& reader, bool& out) {
  auto read = reader.boolean();
  if (!read) return read.error();
  out = read.value();
  return {};
}

namespace detail {

// The wording of an expected length: a record named Deck with one field gives "struct Deck with 1
// element".
std::string record_with_elements(std::string_view name, std::size_t count) {
  return record_named(name) + " with " + std::to_string(count) +
         (count == 1 ? " element" : " elements");
}

std::string record_named(std::string_view name) { return "struct " + std::string(name); }

Error missing_field(Reader& reader, std::string_view key) {
  return reader.error_after("missing field `" + std::string(key) + "`");
}

Error duplicate_field(Reader& reader, std::string_view key) {
  return reader.error_after("duplicate field `" + std::string(key) + "`");
}

Error invalid_length(Reader& reader, std::size_t length, std::string_view expected) {
  return reader.error_after("invalid length " + std::to_string(length) + ", expected " +
                            std::string(expected));
}

// Skips the surplus elements to learn the full length for the message. `read` elements are already
// consumed, and the reader stands before the next one, past its comma. For [1,2,3,4] and a record
// of two it starts at 2, skips 3 and 4, and reports length 4. A syntax error among the skipped
// elements is returned instead.
Error too_many_elements(Reader& reader, std::size_t read, std::string_view expected) {
  std::size_t length = read;
  bool first = false;
  for (;;) {
    if (auto skipped = reader.skip_value(); !skipped) return skipped.error();
    ++length;
    auto more = reader.next_element(first);
    if (!more) return more.error();
    if (!more.value()) break;
  }
  return invalid_length(reader, length, expected);
}

}  // namespace detail
}  // namespace korvan::json

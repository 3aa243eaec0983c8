#include "json/reader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

#include "shell/call_message.h"

namespace korvan::json {
namespace {

// A float the way error messages show it: the shortest digits that read back as the same
// value, plain up to 16 integer digits ("1.0", "0.001", "1234.5"), else with an exponent
// ("1e20", "1.5e-7").
std::string float_text(double value) {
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
  std::from_chars(exponent_text.data() + (exponent_text.starts_with('+') ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point

  std::string out = negative ? "-" : "";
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

// What a value is, as error messages name it.
std::string unexpected(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case nlohmann::json::value_t::string:
      return "string " + quoted_for_message(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
  }
}

}  // namespace

bool Node::is_null() const { return value_->is_null(); }
bool Node::is_object() const { return value_->is_object(); }
bool Node::is_array() const { return value_->is_array(); }
std::size_t Node::size() const { return value_->size(); }
Node Node::at(std::size_t index) const { return Node((*value_)[index]); }

std::optional<Node> Node::member(std::string_view key) const {
  if (!value_->is_object()) return std::nullopt;
  const auto found = value_->find(key);
  if (found == value_->end()) return std::nullopt;
  return Node(*found);
}

Document::Document(std::unique_ptr<nlohmann::json> value) : value_(std::move(value)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Result<Document> Document::parse(std::string_view text) {
  // nlohmann's writer recurses once per level: JSON from the page is bounded where it enters.
  if (!shell::json_depth_within(text)) {
    return read_error("nested deeper than " + std::to_string(shell::kMaxJsonDepth) + " levels");
  }
  try {
    return Document(std::make_unique<nlohmann::json>(nlohmann::json::parse(text)));
  } catch (const nlohmann::json::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 3: …"
    std::string_view message = error.what();
    if (message.starts_with('[')) {
      const auto end = message.find("] ");
      if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return read_error(std::string(message));
  }
}

Error read_error(std::string text) { return {std::move(text), Error::Kind::argument}; }

Error invalid_type(Node found, std::string_view expected) {
  return read_error("invalid type: " + unexpected(found.value()) + ", expected " +
                    std::string(expected));
}

Error invalid_length(std::size_t length, std::string_view expected) {
  return read_error("invalid length " + std::to_string(length) + ", expected " +
                    std::string(expected));
}

Error missing_field(std::string_view key) {
  return read_error("missing field `" + std::string(key) + "`");
}

Result<void> read_value(Node node, std::string& out) {
  if (!node.value().is_string()) return invalid_type(node, "a string");
  out = node.value().get_ref<const std::string&>();
  return {};
}

Result<void> read_value(Node node, std::int64_t& out) {
  const auto& value = node.value();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return read_error("invalid value: " + unexpected(value) + ", expected i64");
    }
    out = static_cast<std::int64_t>(number);
    return {};
  }
  if (value.is_number_integer()) {
    out = value.get<std::int64_t>();
    return {};
  }
  return invalid_type(node, "i64");
}

Result<void> read_value(Node node, bool& out) {
  if (!node.value().is_boolean()) return invalid_type(node, "a boolean");
  out = node.value().get<bool>();
  return {};
}

namespace detail {

std::string record_with_elements(std::string_view name, std::size_t count) {
  return record_named(name) + " with " + std::to_string(count) +
         (count == 1 ? " element" : " elements");
}

std::string record_named(std::string_view name) { return "struct " + std::string(name); }

}  // namespace detail
}  // namespace korvan::json

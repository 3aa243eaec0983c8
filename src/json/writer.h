// Compact JSON text for answers, with object keys in the order they are written.
//
//   json::ObjectWriter().text("noteId", id).integer("cardCount", 2).finish()
//   → {"noteId":"n1","cardCount":2}
//
// `write(value)` is a command's answer as JSON: text, an optional (null when absent), a list,
// or a record that writes itself through `std::string to_json() const`.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::json {

// `text` as a JSON string literal. Bytes that are not UTF-8 become U+FFFD.
std::string quote(std::string_view text);

// "[a,b]" from already written values.
std::string array(std::span<const std::string> values);

class ObjectWriter {
 public:
  ObjectWriter& text(std::string_view key, std::string_view value);
  ObjectWriter& optional_text(std::string_view key, const std::optional<std::string>& value);
  ObjectWriter& integer(std::string_view key, std::int64_t value);
  ObjectWriter& boolean(std::string_view key, bool value);
  ObjectWriter& null(std::string_view key);
  // An already written JSON value (an object, an array).
  ObjectWriter& raw(std::string_view key, std::string_view json);

  std::string finish() const { return out_ + "}"; }

 private:
  ObjectWriter& key(std::string_view key);
  std::string out_ = "{";
};

template <typename T>
concept WritesItself = requires(const T& value) {
  { value.to_json() } -> std::convertible_to<std::string>;
};

inline std::string write(std::string_view text) { return quote(text); }

template <WritesItself T>
std::string write(const T& value) {
  return value.to_json();
}

template <typename T>
std::string write(const std::optional<T>& value) {
  return value ? write(*value) : "null";
}

template <typename T>
std::string write(const std::vector<T>& values) {
  std::vector<std::string> written;
  written.reserve(values.size());
  for (const auto& value : values) written.push_back(write(value));
  return array(written);
}

}  // namespace korvan::json

// Compact JSON text for answers, with object keys in the order they are written.
//
//   json::ObjectWriter().text("noteId", id).integer("cardCount", 2).finish()
//   → {"noteId":"n1","cardCount":2}
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

}  // namespace korvan::json

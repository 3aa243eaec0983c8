// The argument object of one command call. The object is split into its keys once; a value is
// parsed only when the command reads its key, so keys a command does not read are never looked
// at. Reads are strict (see json/reader.h) and their errors name the key and the command:
//
//   invalid args `deckId` for command `create_cloze_note`: command create_cloze_note missing
//   required key deckId
//   invalid args `deckId` for command `create_cloze_note`: invalid type: null, expected a string
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/reader.h"

namespace korvan::json {

class Arguments {
 public:
  // `json_text` should be a JSON object; empty text reads as an empty object.
  Arguments(std::string command, std::string json_text);

  // Set when the text is not a JSON object; no key can be read then.
  const std::optional<std::string>& error() const { return error_; }

  // The value of `key` as a T. A std::optional T is absent when the key is missing or null;
  // any other T requires the key.
  template <typename T>
  Result<T> get(std::string_view key) const {
    const auto raw = find(key);
    if (!raw) {
      if constexpr (detail::is_optional<T>) {
        return T{};
      } else {
        return missing_key(key);
      }
    }
    auto document = Document::parse(*raw);
    if (!document) return invalid_value(key, document.error().text);
    auto read = read_node<T>(document.value().root());
    if (!read) return invalid_value(key, read.error().text);
    return read;
  }

 private:
  std::optional<std::string_view> find(std::string_view key) const;
  Error missing_key(std::string_view key) const;
  Error invalid_value(std::string_view key, std::string_view message) const;

  struct Member {
    std::string key;
    std::size_t offset;  // of the value's text in text_
    std::size_t length;
  };

  std::string command_;
  std::string text_;
  std::vector<Member> members_;
  std::optional<std::string> error_;
};

}  // namespace korvan::json

// Strict, typed reading of JSON values into plain C++ structs.
//
// A value is read by `read_value(Node, T&)`, which exists for std::string (a JSON string),
// std::int64_t (a JSON integer within range; no floats, no strings), bool, std::optional<T>
// (null reads as absent), std::vector<T> (a JSON array) and records. A record is a struct that
// describes its own fields:
//
//   struct ClozeVariantInput {
//     std::string card_id;
//     std::optional<std::string> label;
//     static constexpr std::string_view kRecordName = "ClozeVariantInput";
//     static constexpr auto record_fields() {
//       return std::tuple{json::field("cardId", &ClozeVariantInput::card_id),
//                         json::field("label", &ClozeVariantInput::label)};
//     }
//   };
//
// A record is read from a JSON object (keys it does not describe are ignored; a missing
// std::optional field is absent, any other missing field is an error) or from a JSON array
// holding every field in the order above. Errors say what was found and what was expected,
// e.g. "invalid type: integer `5`, expected a string".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "result.h"

namespace korvan::json {

// Errors of reading carry Error::Kind::argument.
Error read_error(std::string text);

// A view of one value inside a Document; valid as long as the document lives.
class Node {
 public:
  explicit Node(const nlohmann::json& value) : value_(&value) {}

  bool is_null() const;
  bool is_object() const;
  bool is_array() const;
  std::size_t size() const;          // elements of an array, members of an object
  Node at(std::size_t index) const;  // an element of an array
  std::optional<Node> member(std::string_view key) const;  // a member of an object

  const nlohmann::json& value() const { return *value_; }

 private:
  const nlohmann::json* value_;
};

// One parsed JSON text.
class Document {
 public:
  static Result<Document> parse(std::string_view text);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Node root() const { return Node(*value_); }

 private:
  explicit Document(std::unique_ptr<nlohmann::json> value);
  std::unique_ptr<nlohmann::json> value_;
};

// "invalid type: <what `found` is>, expected <expected>"
Error invalid_type(Node found, std::string_view expected);
// "invalid length <length>, expected <expected>"
Error invalid_length(std::size_t length, std::string_view expected);
// "missing field `<key>`"
Error missing_field(std::string_view key);

Result<void> read_value(Node node, std::string& out);
Result<void> read_value(Node node, std::int64_t& out);
Result<void> read_value(Node node, bool& out);

// One field of a record: its JSON key and the member it is read into.
template <typename Record, typename Value>
struct Field {
  std::string_view key;
  Value Record::*member;
};

template <typename Record, typename Value>
constexpr Field<Record, Value> field(std::string_view key, Value Record::*member) {
  return {key, member};
}

template <typename T>
concept RecordType = requires {
  { T::kRecordName } -> std::convertible_to<std::string_view>;
  T::record_fields();
};

namespace detail {

template <typename T>
inline constexpr bool is_optional = false;
template <typename T>
inline constexpr bool is_optional<std::optional<T>> = true;

// "struct ClozeVariantInput with 4 elements"
std::string record_with_elements(std::string_view name, std::size_t count);
std::string record_named(std::string_view name);

}  // namespace detail

template <typename T>
Result<void> read_value(Node node, std::optional<T>& out) {
  if (node.is_null()) {
    out.reset();
    return {};
  }
  T value{};
  if (auto read = read_value(node, value); !read) return read;
  out = std::move(value);
  return {};
}

template <typename T>
Result<void> read_value(Node node, std::vector<T>& out) {
  if (!node.is_array()) return invalid_type(node, "a sequence");
  out.clear();
  out.reserve(node.size());
  for (std::size_t i = 0; i < node.size(); ++i) {
    T item{};
    if (auto read = read_value(node.at(i), item); !read) return read;
    out.push_back(std::move(item));
  }
  return {};
}

template <RecordType T>
Result<void> read_value(Node node, T& out) {
  const auto fields = T::record_fields();
  constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
  Result<void> error;
  if (node.is_object()) {
    const auto read_member = [&](const auto& field) {
      using Value = std::remove_cvref_t<decltype(out.*field.member)>;
      const auto member = node.member(field.key);
      if (member) {
        error = read_value(*member, out.*field.member);
      } else if constexpr (detail::is_optional<Value>) {
        (out.*field.member).reset();
      } else {
        error = missing_field(field.key);
      }
      return error.ok();
    };
    std::apply([&](const auto&... each) { (read_member(each) && ...); }, fields);
    return error;
  }
  if (node.is_array()) {
    // In array form every field is required, optional ones included.
    const std::size_t length = node.size();
    std::size_t index = 0;
    const auto read_element = [&](const auto& field) {
      error = index < length
                  ? read_value(node.at(index), out.*field.member)
                  : invalid_length(length, detail::record_with_elements(T::kRecordName, count));
      ++index;
      return error.ok();
    };
    std::apply([&](const auto&... each) { (read_element(each) && ...); }, fields);
    if (error && length > count) error = invalid_length(length, "fewer elements in array");
    return error;
  }
  return invalid_type(node, detail::record_named(T::kRecordName));
}

template <typename T>
Result<T> read_node(Node node) {
  T value{};
  if (auto read = read_value(node, value); !read) return read.error();
  return value;
}

// Parses `text` and reads the whole of it as a T.
template <typename T>
Result<T> read_json(std::string_view text) {
  auto document = Document::parse(text);
  if (!document) return document.error();
  return read_node<T>(document.value().root());
}

}  // namespace korvan::json

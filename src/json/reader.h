// Strict, typed reading of JSON text straight into plain C++ structs, in one pass over the
// text (no tree is built, so a document of hundreds of megabytes costs only its records).
//
// A value is read by `read_value(Reader&, T&)`, which exists for std::string (a JSON string),
// std::int64_t, std::uint32_t and std::uint64_t (a JSON integer within the type's range; no
// fraction, no exponent, no quotes), bool, std::optional<T> (null reads as absent),
// std::vector<T> (a JSON array) and records. A record is a struct that describes its fields:
//
//   struct ClozeVariantInput {
//     std::string card_id;
//     std::optional<std::string> label;
//     std::int64_t sort_order = 0;
//     static constexpr std::string_view kRecordName = "ClozeVariantInput";
//     static constexpr auto record_fields() {
//       return std::tuple{json::field("cardId", &ClozeVariantInput::card_id),
//                         json::field("label", &ClozeVariantInput::label),
//                         json::defaulted_field("sortOrder", &ClozeVariantInput::sort_order)};
//     }
//   };
//
// A record is read from a JSON object or from a JSON array holding its values in field order.
// In an object, keys the record does not describe are skipped (they must still be well-formed
// JSON, nested to any depth); a missing std::optional field is absent, a missing defaulted
// field is the member's value-initialised default, and any other missing field is an error,
// reported for the first such field in field order. In an array every position must be
// filled, except that the array may end early where only defaulted fields are left.
//
// Reading stops at the first rule broken, in text order. Errors say what was found and what
// was expected, e.g. "invalid type: integer `5`, expected a string". Two forms differ:
//   - a document (`read_json`: backup data, manifests, transfer packages) refuses a key of the
//     record that occurs twice ("duplicate field `id`"), refuses surplus array values as
//     "trailing characters", and ends every error with " at line L column C" (lines from 1,
//     columns in bytes: how far into its line reading had got when it stopped);
//   - a command argument (`read_argument`, used by json/arguments.h) lets a repeated key's
//     last value count, says "invalid length N, expected fewer elements in array" for an
//     over-long array, and carries no position (the page's texts have always been so).
//
// A tagged union is a struct holding `std::variant<A, B, …> value` whose alternatives are
// records that each name their tag:
//
//   struct Card {
//     std::variant<BasicCard, ClozeCard> value;
//     static constexpr std::string_view kUnionName = "Card";
//     static constexpr std::string_view kTagKey = "type";
//   };
//   struct BasicCard {  // … fields as any record, and:
//     static constexpr std::string_view kTag = "basic";
//     static constexpr std::string_view kRecordName = "variant Card::Basic";  // for messages
//   };
//
// It reads from an object that holds the tag key anywhere among its members, or from an array
// whose first element is the tag. The tag is checked where it stands; the other entries are
// collected (nested at most kMaxDepth deep, counted from the root) and then read as the
// alternative's record, so an error of that record is placed just behind the union's value,
// and surplus array values say "invalid length N, expected C elements in sequence".
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "result.h"

namespace korvan::json {

enum class Form { document, argument };

// Errors of reading carry Error::Kind::argument.
Error read_error(std::string text);

// How deep collected arrays and objects may nest, counted from the root (level 1).
inline constexpr std::size_t kMaxDepth = 127;

// The text of a document that arrives in pieces (an archive entry as it inflates).
class TextFeed {
 public:
  virtual ~TextFeed() = default;
  // Appends the next bytes to `window`; false, and nothing appended, at the end of the text.
  virtual bool more(std::string& window) = 0;
};

// A cursor over one JSON text. The typed reads below drive it; it knows the JSON grammar and
// words every error.
class Reader {
 public:
  Reader(std::string_view text, Form form) : text_(text), form_(form) {}
  // Over a text read from `feed` as far as needed. Before each element of a list and each
  // member of an object, what was read before is let go once it runs to a megabyte, so a
  // document costs a window about as large as its largest record; errors are placed as in the
  // whole text.
  // `kept_bytes`: how much read text may pile up before it is let go (lowered by tests).
  Reader(TextFeed& feed, Form form, std::size_t kept_bytes = 1024 * 1024)
      : form_(form), feed_(&feed), kept_bytes_(kept_bytes) {}

  Form form() const { return form_; }

  // The next byte after white space, or '\0' at the end of the text.
  char peek();
  bool at_end();

  // Reads a JSON string (the next value must start with '"').
  Result<void> string(std::string& out);
  // The value at hand did not fit `expected`: reads it far enough to tell what it is (a
  // container only up to its opening bracket) and answers "invalid type: <found>, expected
  // <expected>", or the syntax error that stopped the telling.
  Error invalid_type(std::string_view expected);
  // The next value is a number: reads it and, when it is an integer in
  // [minimum, maximum], answers it; otherwise "invalid type" (a fraction, an exponent, a
  // magnitude beyond 64 bits) or "invalid value" (an integer out of range) naming `expected`.
  Result<std::int64_t> signed_integer(std::string_view expected);
  Result<std::uint64_t> unsigned_integer(std::uint64_t maximum, std::string_view expected);
  Result<bool> boolean();
  // null: consumes it and answers true; anything else: false, nothing consumed.
  Result<bool> null();
  // Steps over one well-formed value of any kind and depth.
  Result<void> skip_value();

  // A tagged union's value, its tag checked and its other entries kept for a second reading.
  struct Collected {
    std::size_t alternative = 0;  // the index of the tag in `tags`
    std::string members;          // the other entries: a JSON object, or an array of values
    std::string place;            // where the value ended, for the second reading's errors
  };
  Result<Collected> collect_tagged(std::string_view tag_key, std::span<const std::string_view> tags,
                                   std::string_view expected);
  // A reader over collected members, in this reader's form; every error it words is placed
  // where the collected value ended.
  Reader collected(const Collected& collected) const;

  // Containers: consume the opening bracket, then call the `next_…` function before each
  // element or member; it answers false once the closing bracket has been consumed.
  void open();
  Result<bool> next_element(bool& first);
  Result<bool> next_member(bool& first, std::string& key);
  // After a record's `count` array positions: the array must end here.
  Result<void> end_of_record_array(std::size_t count = 0);

  // Only white space may follow the value.
  Result<void> finish();

  // An error placed where reading has got to (after the last byte consumed).
  Error error_after(std::string message) const;

 private:
  struct Number;
  // At least `count` bytes from `position_` on in `text_`, fetching them from the feed.
  bool has(std::size_t count) { return position_ + count <= text_.size() || fetch(count); }
  bool fetch(std::size_t count);
  // Lets go of the bytes before `position_` (a feed's reader only, between values).
  void release();
  void skip_space();
  Result<void> skip(bool limited);
  std::string place() const;
  Error error_here(std::string message) const;  // at the byte looked at next
  Error eof(std::string_view what) const;
  Result<Number> number();
  Result<void> literal(std::string_view word);
  Result<void> hex_escape(std::uint32_t& unit);
  Result<void> key_then_colon(std::string& key);
  std::string describe(const Number& number) const;
  Error out_of_range(const Number& number, std::string_view expected) const;

  std::string_view text_;
  std::size_t position_ = 0;
  Form form_;
  std::size_t depth_ = 0;             // containers opened and not yet closed
  std::optional<std::string> place_;  // set: every error is placed here
  bool collected_ = false;
  // A feed's reader: `text_` views `window_`, which starts `dropped_` bytes into the document.
  TextFeed* feed_ = nullptr;
  std::size_t kept_bytes_ = 0;
  std::string window_;
  std::size_t dropped_ = 0;
  std::size_t dropped_lines_ = 0;       // line feeds in the dropped bytes
  std::size_t dropped_line_start_ = 0;  // where the last of their lines began, in the document
};

Result<void> read_value(Reader& reader, std::string& out);
Result<void> read_value(Reader& reader, std::int64_t& out);
Result<void> read_value(Reader& reader, std::uint32_t& out);
Result<void> read_value(Reader& reader, std::uint64_t& out);
Result<void> read_value(Reader& reader, bool& out);

// One field of a record: its JSON key and the member it is read into.
template <typename Record, typename Value>
struct Field {
  std::string_view key;
  Value Record::*member;
  bool defaulted = false;  // a missing value takes Value{} in both forms
};

template <typename Record, typename Value>
constexpr Field<Record, Value> field(std::string_view key, Value Record::*member) {
  return {key, member, false};
}

template <typename Record, typename Value>
constexpr Field<Record, Value> defaulted_field(std::string_view key, Value Record::*member) {
  return {key, member, true};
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
Error missing_field(Reader& reader, std::string_view key);
Error duplicate_field(Reader& reader, std::string_view key);
Error invalid_length(Reader& reader, std::size_t length, std::string_view expected);
// Counts the surplus elements of an array, then "invalid length …, expected <expected>".
Error too_many_elements(Reader& reader, std::size_t read,
                        std::string_view expected = "fewer elements in array");

// Calls visit(index, field) for every field, in order, while it answers true.
template <typename Fields, typename Visit>
bool each_field(const Fields& fields, Visit&& visit) {
  return std::apply(
      [&](const auto&... each) {
        std::size_t index = 0;
        return (visit(index++, each) && ...);
      },
      fields);
}

}  // namespace detail

template <typename T>
Result<void> read_value(Reader& reader, std::optional<T>& out) {
  auto null = reader.null();
  if (!null) return null.error();
  if (null.value()) {
    out.reset();
    return {};
  }
  T value{};
  if (auto read = read_value(reader, value); !read) return read;
  out = std::move(value);
  return {};
}

template <typename T>
Result<void> read_value(Reader& reader, std::vector<T>& out) {
  if (reader.peek() != '[') return reader.invalid_type("a sequence");
  reader.open();
  out.clear();
  for (bool first = true;;) {
    auto more = reader.next_element(first);
    if (!more) return more.error();
    if (!more.value()) return {};
    if (auto read = read_value(reader, out.emplace_back()); !read) return read;
  }
}

// A list read by the rules of std::vector<T> whose elements are handed over one by one as they
// are read and not kept: what `take` answers other than success ends the reading with it.
template <typename T>
struct ListSink {
  std::function<Result<void>(T&&)> take;
};

template <typename T>
Result<void> read_value(Reader& reader, ListSink<T>& out) {
  if (reader.peek() != '[') return reader.invalid_type("a sequence");
  reader.open();
  for (bool first = true;;) {
    auto more = reader.next_element(first);
    if (!more) return more.error();
    if (!more.value()) return {};
    T element{};
    if (auto read = read_value(reader, element); !read) return read;
    if (out.take) {
      if (auto taken = out.take(std::move(element)); !taken) return taken;
    }
  }
}

template <RecordType T>
Result<void> read_value(Reader& reader, T& out) {
  constexpr auto fields = T::record_fields();
  constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
  const char first_byte = reader.peek();
  if (first_byte != '{' && first_byte != '[') {
    return reader.invalid_type(detail::record_named(T::kRecordName));
  }
  Result<void> error;
  reader.open();

  if (first_byte == '{') {
    std::array<bool, count> seen{};
    std::string key;
    for (bool first = true;;) {
      auto more = reader.next_member(first, key);
      if (!more) return more.error();
      if (!more.value()) break;
      bool known = false;
      detail::each_field(fields, [&](std::size_t index, const auto& field) {
        if (field.key != key) return true;
        known = true;
        if (seen[index] && reader.form() == Form::document) {
          error = detail::duplicate_field(reader, field.key);
        } else {
          seen[index] = true;
          error = read_value(reader, out.*field.member);
        }
        return false;
      });
      if (!known) error = reader.skip_value();
      if (!error) return error;
    }
    // Settle what the object left out, in field order.
    detail::each_field(fields, [&](std::size_t index, const auto& field) {
      using Value = std::remove_cvref_t<decltype(out.*field.member)>;
      if (seen[index]) return true;
      if (field.defaulted || detail::is_optional<Value>) {
        out.*field.member = Value{};
        return true;
      }
      error = detail::missing_field(reader, field.key);
      return false;
    });
    return error;
  }

  bool first = true;
  bool ended = false;
  detail::each_field(fields, [&](std::size_t index, const auto& field) {
    using Value = std::remove_cvref_t<decltype(out.*field.member)>;
    if (!ended) {
      auto more = reader.next_element(first);
      if (!more) {
        error = more.error();
        return false;
      }
      ended = !more.value();
    }
    if (!ended) {
      error = read_value(reader, out.*field.member);
      return error.ok();
    }
    if (field.defaulted) {
      out.*field.member = Value{};
      return true;
    }
    error =
        detail::invalid_length(reader, index, detail::record_with_elements(T::kRecordName, count));
    return false;
  });
  if (!error || ended) return error;
  if (reader.form() == Form::argument) {
    auto more = reader.next_element(first);
    if (!more) return more.error();
    if (more.value()) return detail::too_many_elements(reader, count);
    return {};
  }
  return reader.end_of_record_array(count);
}

template <typename T>
concept TaggedUnionType = requires(T& union_value) {
  { T::kUnionName } -> std::convertible_to<std::string_view>;
  { T::kTagKey } -> std::convertible_to<std::string_view>;
  { union_value.value.index() } -> std::convertible_to<std::size_t>;
};

namespace detail {

template <typename Variant, std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> tags_of(std::index_sequence<I...>) {
  return {std::variant_alternative_t<I, Variant>::kTag...};
}

template <std::size_t I, typename Variant>
Result<void> read_alternative(Reader& reader, Variant& out) {
  std::variant_alternative_t<I, Variant> value{};
  if (auto read = read_value(reader, value); !read) return read;
  out.template emplace<I>(std::move(value));
  return {};
}

template <typename Variant, std::size_t... I>
Result<void> read_alternative(Reader& reader, std::size_t index, Variant& out,
                              std::index_sequence<I...>) {
  Result<void> result;
  ((index == I ? (void)(result = read_alternative<I>(reader, out)) : void()), ...);
  return result;
}

}  // namespace detail

template <TaggedUnionType T>
Result<void> read_value(Reader& reader, T& out) {
  using Variant = decltype(T::value);
  constexpr auto indices = std::make_index_sequence<std::variant_size_v<Variant>>{};
  static constexpr auto tags = detail::tags_of<Variant>(indices);
  auto collected = reader.collect_tagged(T::kTagKey, tags,
                                         "internally tagged enum " + std::string(T::kUnionName));
  if (!collected) return collected.error();
  Reader members = reader.collected(collected.value());
  return detail::read_alternative(members, collected.value().alternative, out.value, indices);
}

// Reads `text`, the whole of it, as a T: a document, or one command argument's value.
template <typename T>
Result<T> read_text(std::string_view text, Form form) {
  Reader reader(text, form);
  T value{};
  if (auto read = read_value(reader, value); !read) return read.error();
  if (auto end = reader.finish(); !end) return end.error();
  return value;
}

// Reads `text`, the whole of it, as a document into `value`, which may hold lists with room
// reserved beforehand: every field a record describes is written, and a list is emptied, not
// replaced, before its elements are read. On failure `value` holds what was read so far.
template <typename T>
Result<void> read_json_into(std::string_view text, T& value) {
  Reader reader(text, Form::document);
  if (auto read = read_value(reader, value); !read) return read;
  return reader.finish();
}

template <typename T>
Result<T> read_json(std::string_view text) {
  return read_text<T>(text, Form::document);
}

template <typename T>
Result<T> read_argument(std::string_view text) {
  return read_text<T>(text, Form::argument);
}

}  // namespace korvan::json

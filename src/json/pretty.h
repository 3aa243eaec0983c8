// Pretty JSON text for files people may open: two spaces per level, object keys in the order a
// record declares its fields (json/reader.h), absent values as null, one line feed between
// lines and none after the last. Texts are escaped as json::quote does (short forms where JSON
// has them, other control characters as \u00xx, everything else as its UTF-8 bytes).
//
//   {
//     "decks": [
//       {
//         "id": "d1",
//         "coverPath": null
//       }
//     ],
//     "notes": []
//   }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace korvan::json {

void write_pretty(std::string& out, std::string_view text, int level);
void write_pretty(std::string& out, std::int64_t number, int level);
void write_pretty(std::string& out, std::uint32_t number, int level);
void write_pretty(std::string& out, std::uint64_t number, int level);
void write_pretty(std::string& out, bool value, int level);

namespace detail {
inline void indent(std::string& out, int level) {
  out.append(static_cast<std::size_t>(level) * 2, ' ');
}
}  // namespace detail

// Declared together so that each may hold the others.
template <typename T>
void write_pretty(std::string& out, const std::optional<T>& value, int level);
template <typename T>
void write_pretty(std::string& out, const std::vector<T>& values, int level);
template <RecordType T>
void write_pretty(std::string& out, const T& record, int level);

template <typename T>
void write_pretty(std::string& out, const std::optional<T>& value, int level) {
  if (value) {
    write_pretty(out, *value, level);
  } else {
    out += "null";
  }
}

template <typename T>
void write_pretty(std::string& out, const std::vector<T>& values, int level) {
  if (values.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    detail::indent(out, level + 1);
    write_pretty(out, values[i], level + 1);
    out += i + 1 < values.size() ? ",\n" : "\n";
  }
  detail::indent(out, level);
  out += ']';
}

template <RecordType T>
void write_pretty(std::string& out, const T& record, int level) {
  constexpr auto fields = T::record_fields();
  constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
  out += "{\n";
  detail::each_field(fields, [&](std::size_t index, const auto& field) {
    detail::indent(out, level + 1);
    out += quote(field.key);
    out += ": ";
    write_pretty(out, record.*field.member, level + 1);
    out += index + 1 < count ? ",\n" : "\n";
    return true;
  });
  detail::indent(out, level);
  out += '}';
}

template <typename T>
std::string pretty(const T& value) {
  std::string out;
  out.reserve(128);
  write_pretty(out, value, 0);
  return out;
}

}  // namespace korvan::json

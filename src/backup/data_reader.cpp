#include "backup/data_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <type_traits>
#include <utility>

#include "backup/manifest.h"
#include "json/reader.h"

namespace korvan::backup {
namespace {

constexpr auto kFields = BackupData::record_fields();

// From `at`, the first byte that may end or escape a string: a quote or a backslash. Eight
// bytes at a time, as the texts are most of the document.
std::size_t string_end_or_escape(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const auto has_zero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
  while (at + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if (has_zero(word ^ (kOnes * '"')) != 0 || has_zero(word ^ (kOnes * '\\')) != 0) break;
    at += 8;
  }
  while (at < text.size() && text[at] != '"' && text[at] != '\\') ++at;
  return at;
}

// Room for the records a list is expected to hold, reserved before it is read so that it is
// not moved as it grows. The count comes from the manifest, which is not trusted: whatever it
// claims, the room takes no more memory than the list's own text.
template <typename List>
std::size_t room_for(std::uint64_t expected, std::size_t text_bytes) {
  const std::uint64_t most = text_bytes / sizeof(typename List::value_type);
  return static_cast<std::size_t>(std::min(expected, most));
}

}  // namespace

DataReader::DataReader(std::size_t declared, const BackupCounts& expected,
                       std::size_t parallel_from)
    : buffer_(declared),
      expected_{expected.subject_area_count,
                expected.deck_count,
                expected.note_count,
                expected.card_count,
                expected.review_count,
                expected.media_count,  // card images mostly have a file each
                0},
      in_parallel_(declared >= parallel_from) {}

DataReader::~DataReader() = default;

bool DataReader::add(std::string_view bytes) {
  const std::size_t from = buffer_.view().size();
  if (!buffer_.append(bytes)) return false;
  if (in_parallel_) scan(from, buffer_.view().size());
  return true;
}

void DataReader::scan(std::size_t from, std::size_t to) {
  const std::string_view text = buffer_.view().substr(0, to);
  Scan& s = scan_;
  for (std::size_t at = from; at < to; ++at) {
    if (s.in_string) {
      if (s.escaped) {
        s.escaped = false;
        continue;
      }
      at = string_end_or_escape(text, at);
      if (at >= to) break;
      if (text[at] == '\\') {
        s.escaped = true;
        continue;
      }
      s.in_string = false;
      if (s.depth == 1 && s.object) {
        s.after_key = true;
        s.key_begin = s.string_begin;
        s.key_end = at + 1;
      }
      continue;
    }
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    const bool after_colon = s.after_colon;
    const bool after_key = s.after_key;
    s.after_key = s.after_colon = false;
    switch (c) {
      case '"':
        s.in_string = true;
        s.string_begin = at;
        break;
      case ':': s.after_colon = s.depth == 1 && after_key; break;
      case '{':
      case '[':
        if (s.depth == 0) s.object = c == '{';
        if (s.depth == 1 && s.object && after_colon && c == '[') {
          s.in_list = true;
          s.list_begin = at;
        }
        ++s.depth;
        break;
      case '}':
      case ']':
        if (s.depth > 0) --s.depth;
        if (s.depth == 1 && s.in_list) {
          s.in_list = false;
          list_found(at + 1);
        }
        break;
      default: break;  // a comma, a number, a literal
    }
  }
}

void DataReader::list_found(std::size_t end) {
  const std::string_view text = buffer_.view();
  auto key =
      json::read_json<std::string>(text.substr(scan_.key_begin, scan_.key_end - scan_.key_begin));
  if (!key) return;  // the reading of the whole answers it
  std::optional<std::size_t> list;
  json::detail::each_field(kFields, [&](std::size_t index, const auto& field) {
    if (field.key == key.value()) list = index;
    return !list;
  });
  // A list not of the records, or one found before: left in place for the whole reading.
  if (!list || found_[*list]) return;
  const Part part{*list, scan_.list_begin, end};
  try {
    threads_.emplace_back([this, part, text = text.substr(part.begin, part.end - part.begin)] {
      read_part(part.list, text);
    });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the list is read with the whole
  }
  found_[*list] = true;
  parts_.push_back(part);
}

void DataReader::read_part(std::size_t list_index, std::string_view text) {
  json::detail::each_field(kFields, [&](std::size_t index, const auto& field) {
    if (index != list_index) return true;
    auto& list = lists_.*field.member;
    using List = std::remove_cvref_t<decltype(list)>;
    try {
      list.reserve(room_for<List>(expected_[index], text.size()));
      read_[index] = json::read_json_into(text, list).ok();
    } catch (const std::exception&) {
      // Left unread: the reading of the whole meets the same trouble and answers it.
    }
    return false;
  });
}

Result<BackupData> DataReader::finish() {
  const std::string_view text = buffer_.view();
  if (!in_parallel_ || parts_.empty()) return json::read_json<BackupData>(text);
  threads_.clear();  // every list read

  std::string shape;
  std::size_t at = 0;
  for (const auto& part : parts_) {
    shape.append(text.substr(at, part.begin - at));
    shape += "[]";
    at = part.end;
  }
  shape.append(text.substr(at));
  auto data = json::read_json<BackupData>(shape);
  const bool lists_read =
      std::all_of(parts_.begin(), parts_.end(), [&](const Part& part) { return read_[part.list]; });
  if (!data || !lists_read) return json::read_json<BackupData>(text);

  json::detail::each_field(kFields, [&](std::size_t index, const auto& field) {
    if (found_[index]) data.value().*field.member = std::move(lists_.*field.member);
    return true;
  });
  return data;
}

}  // namespace korvan::backup

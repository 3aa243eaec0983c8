#include "json/arguments.h"

#include <algorithm>

#include "shell/json_scanner.h"

namespace korvan::json {
namespace {

struct ScannedMember {
  std::string_view key;  // with its quotes
  std::size_t offset;
  std::size_t length;
};

// Walks the top level of an object, stepping over values without decoding them. Nested
// values are only checked for balanced brackets and closed strings, however deep; what is
// inside them is checked when (and if) their key is read. False when the text is not one
// object.
bool scan_members(std::string_view text, std::vector<ScannedMember>& members) {
  shell::JsonScanner scanner(text);
  scanner.skip_space();
  if (!scanner.take('{')) return false;
  scanner.skip_space();
  if (!scanner.take('}')) {
    for (;;) {
      const std::size_t key_start = scanner.position();
      if (!scanner.string()) return false;
      const auto key = scanner.since(key_start);
      scanner.skip_space();
      if (!scanner.take(':')) return false;
      scanner.skip_space();
      const std::size_t value_start = scanner.position();
      if (!scanner.value()) return false;
      members.push_back({key, value_start, scanner.position() - value_start});
      scanner.skip_space();
      if (scanner.take('}')) break;
      if (!scanner.take(',')) return false;
      scanner.skip_space();
    }
  }
  scanner.skip_space();
  return scanner.at_end();
}

}  // namespace

Arguments::Arguments(std::string command, std::string json_text)
    : command_(std::move(command)), text_(std::move(json_text)) {
  if (text_.empty()) return;
  std::vector<ScannedMember> members;
  if (!scan_members(text_, members)) {
    error_ = "invalid args for command " + command_ + ": expected a JSON object";
    return;
  }
  for (const auto& member : members) {
    std::string key(member.key.substr(1, member.key.size() - 2));
    if (key.find('\\') != std::string::npos) {
      auto decoded = read_argument<std::string>(member.key);
      if (!decoded) {
        error_ = "invalid args for command " + command_ + ": " + decoded.error().text;
        members_.clear();
        return;
      }
      key = std::move(decoded).value();
    }
    members_.push_back({std::move(key), member.offset, member.length});
  }
}

std::optional<std::string_view> Arguments::find(std::string_view key) const {
  // A key given twice counts with its last value.
  const auto found = std::find_if(members_.rbegin(), members_.rend(),
                                  [key](const Member& member) { return member.key == key; });
  if (found == members_.rend()) return std::nullopt;
  return std::string_view(text_).substr(found->offset, found->length);
}

Error Arguments::missing_key(std::string_view key) const {
  const std::string name(key);
  return read_error("invalid args `" + name + "` for command `" + command_ + "`: command " +
                    command_ + " missing required key " + name);
}

Error Arguments::invalid_value(std::string_view key, std::string_view message) const {
  return read_error("invalid args `" + std::string(key) + "` for command `" + command_ +
                    "`: " + std::string(message));
}

}  // namespace korvan::json

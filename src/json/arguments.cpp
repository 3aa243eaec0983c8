#include "json/arguments.h"

#include <algorithm>

namespace korvan::json {
namespace {

// Walks the top level of an object, stepping over values without decoding them. Nested
// values are only checked for balanced brackets and closed strings; what is inside them is
// checked when (and if) their key is read.
class ObjectScanner {
 public:
  explicit ObjectScanner(std::string_view text) : text_(text) {}

  struct Member {
    std::string_view key;  // with its quotes
    std::size_t offset;
    std::size_t length;
  };

  // False when the text is not one object.
  bool scan(std::vector<Member>& members) {
    skip_space();
    if (!take('{')) return false;
    skip_space();
    if (!take('}')) {
      for (;;) {
        const std::size_t key_start = position_;
        if (!string()) return false;
        const auto key = text_.substr(key_start, position_ - key_start);
        skip_space();
        if (!take(':')) return false;
        skip_space();
        const std::size_t value_start = position_;
        if (!value()) return false;
        members.push_back({key, value_start, position_ - value_start});
        skip_space();
        if (take('}')) break;
        if (!take(',')) return false;
        skip_space();
      }
    }
    skip_space();
    return position_ == text_.size();
  }

 private:
  bool at_end() const { return position_ >= text_.size(); }

  bool take(char c) {
    if (at_end() || text_[position_] != c) return false;
    ++position_;
    return true;
  }

  void skip_space() {
    while (!at_end() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                         text_[position_] == '\n' || text_[position_] == '\r')) {
      ++position_;
    }
  }

  // Steps over a string, its quotes included.
  bool string() {
    if (!take('"')) return false;
    while (!at_end()) {
      const char c = text_[position_++];
      if (c == '"') return true;
      if (c == '\\') ++position_;
    }
    return false;
  }

  bool value() {
    if (at_end()) return false;
    const char first = text_[position_];
    if (first == '"') return string();
    if (first == '{' || first == '[') return nested();
    const std::size_t start = position_;
    while (!at_end() &&
           std::string_view(" \t\n\r,:{}[]\"").find(text_[position_]) == std::string_view::npos) {
      ++position_;
    }
    return position_ > start;
  }

  // An object or array, however deep, without recursion.
  bool nested() {
    std::string closers;
    do {
      if (at_end()) return false;
      const char c = text_[position_];
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++position_;
      if (c == '{') closers.push_back('}');
      if (c == '[') closers.push_back(']');
      if (c == '}' || c == ']') {
        if (closers.back() != c) return false;
        closers.pop_back();
      }
    } while (!closers.empty());
    return true;
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace

Arguments::Arguments(std::string command, std::string json_text)
    : command_(std::move(command)), text_(std::move(json_text)) {
  if (text_.empty()) return;
  std::vector<ObjectScanner::Member> members;
  if (!ObjectScanner(text_).scan(members)) {
    error_ = "invalid args for command " + command_ + ": expected a JSON object";
    return;
  }
  for (const auto& member : members) {
    std::string key(member.key.substr(1, member.key.size() - 2));
    if (key.find('\\') != std::string::npos) {
      auto decoded = read_json<std::string>(member.key);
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

#include "shell/call_message.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <optional>
#include <vector>

namespace shell {
namespace {

const std::string kTooDeep =
    "malformed call: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";

// Steps through JSON text without recursion and without decoding anything.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool at_end() const { return position_ >= text_.size(); }
  std::size_t position() const { return position_; }
  bool too_deep() const { return too_deep_; }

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

  // A string, its quotes included. memchr keeps a string of many megabytes cheap.
  bool string() {
    if (!take('"')) return false;
    while (!at_end()) {
      const void* found = std::memchr(text_.data() + position_, '"', text_.size() - position_);
      if (found == nullptr) break;
      const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
      // The quote closes the string unless an odd number of backslashes escapes it.
      std::size_t backslashes = 0;
      while (quote - backslashes > position_ && text_[quote - backslashes - 1] == '\\') {
        ++backslashes;
      }
      position_ = quote + 1;
      if (backslashes % 2 == 0) return true;
    }
    position_ = text_.size();
    return false;
  }

  // Any value: a string, an object or array (however long, at most `max_depth` deep), or a
  // scalar's characters.
  bool value(std::size_t max_depth) {
    if (at_end()) return false;
    const char first = text_[position_];
    if (first == '"') return string();
    if (first == '{' || first == '[') return nested(max_depth);
    const std::size_t start = position_;
    while (!at_end() &&
           std::string_view(" \t\n\r,:{}[]\"").find(text_[position_]) == std::string_view::npos) {
      ++position_;
    }
    return position_ > start;
  }

 private:
  bool nested(std::size_t max_depth) {
    std::vector<char> closers;
    do {
      if (at_end()) return false;
      const char c = text_[position_];
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++position_;
      if (c == '{' || c == '[') {
        if (closers.size() == max_depth) {
          too_deep_ = true;
          return false;
        }
        closers.push_back(c == '{' ? '}' : ']');
      } else if (c == '}' || c == ']') {
        if (closers.back() != c) return false;
        closers.pop_back();
      }
    } while (!closers.empty());
    return true;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  bool too_deep_ = false;
};

// The text of a JSON string token (quotes included); nullopt when it does not decode (a lone
// surrogate, a bad escape, a control character).
std::optional<std::string> decode_string(std::string_view token) {
  const auto inner = token.substr(1, token.size() - 2);
  bool plain = true;
  for (const char c : inner) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) plain = false;
  }
  if (plain) return std::string(inner);
  try {
    return nlohmann::json::parse(token).get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool json_depth_within(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '{' || c == '[') {
      if (++depth > max_depth) return false;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::variant<CallMessage, std::string> read_call_message(std::string_view text) {
  const std::string malformed = "malformed call: expected a JSON object with a string \"cmd\"";
  Scanner scanner(text);
  CallMessage message;
  bool has_name = false, has_top_frame = false;
  scanner.skip_space();
  if (!scanner.take('{')) return malformed;
  scanner.skip_space();
  if (!scanner.take('}')) {
    for (;;) {
      const std::size_t key_start = scanner.position();
      if (!scanner.string()) return malformed;
      const auto key = decode_string(text.substr(key_start, scanner.position() - key_start));
      if (!key) return malformed;
      scanner.skip_space();
      if (!scanner.take(':')) return malformed;
      scanner.skip_space();
      const std::size_t value_start = scanner.position();
      if (!scanner.value(kMaxJsonDepth)) return scanner.too_deep() ? kTooDeep : malformed;
      const auto value = text.substr(value_start, scanner.position() - value_start);
      const auto once = [&](bool& seen) {
        if (seen) return false;
        seen = true;
        return true;
      };
      bool has_args = !message.args.empty(), has_id = !message.id.empty();
      if (*key == "cmd") {
        if (!once(has_name) || !value.starts_with('"')) return malformed;
        auto name = decode_string(value);
        if (!name) return std::string("malformed call: the command name is not a valid string");
        message.name = std::move(*name);
      } else if (*key == "args") {
        if (!once(has_args)) return malformed;
        message.args = value;
      } else if (*key == "topFrame") {
        if (!once(has_top_frame)) return malformed;
        message.top_frame = value == "true";
      } else if (*key == "id") {
        if (!once(has_id)) return malformed;
        message.id = value;
      }
      scanner.skip_space();
      if (scanner.take('}')) break;
      if (!scanner.take(',')) return malformed;
      scanner.skip_space();
    }
  }
  scanner.skip_space();
  if (!scanner.at_end() || !has_name) return malformed;
  return message;
}

}  // namespace shell

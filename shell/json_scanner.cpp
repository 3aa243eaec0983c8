#include "shell/json_scanner.h"

#include <cstring>
#include <vector>

namespace shell {

bool JsonScanner::take(char c) {
  if (at_end() || text_[position_] != c) return false;
  ++position_;
  return true;
}

void JsonScanner::skip_space() {
  while (!at_end() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                       text_[position_] == '\n' || text_[position_] == '\r')) {
    ++position_;
  }
}

// memchr keeps a string of many megabytes cheap.
bool JsonScanner::string() {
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

bool JsonScanner::value(std::size_t max_depth) {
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

// An object or array, however long, with the closers it waits for on a stack of its own.
bool JsonScanner::nested(std::size_t max_depth) {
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

}  // namespace shell

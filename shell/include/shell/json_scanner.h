// Steps through JSON text without recursion and without decoding anything: for the readers
// that only need to know where a value ends and hand its text on unread.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace shell {

class JsonScanner {
 public:
  static constexpr std::size_t kAnyDepth = std::numeric_limits<std::size_t>::max();

  explicit JsonScanner(std::string_view text) : text_(text) {}

  bool at_end() const { return position_ >= text_.size(); }
  std::size_t position() const { return position_; }
  // The text from `start` to the current position.
  std::string_view since(std::size_t start) const { return text_.substr(start, position_ - start); }
  // Whether a value failed for nesting deeper than its bound.
  bool too_deep() const { return too_deep_; }

  // Steps over `c` if it comes next.
  bool take(char c);
  void skip_space();
  // A string, its quotes included.
  bool string();
  // Any value: a string, an object or array (however long, at most `max_depth` deep), or a
  // scalar's characters. Inside an object or array only strings and brackets are checked.
  bool value(std::size_t max_depth = kAnyDepth);

 private:
  bool nested(std::size_t max_depth);

  std::string_view text_;
  std::size_t position_ = 0;
  bool too_deep_ = false;
};

}  // namespace shell

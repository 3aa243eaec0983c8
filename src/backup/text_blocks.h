// Many short texts (ids of a backup's records) kept one after another in large blocks that
// never move, so a view of one stays valid and costs no allocation of its own.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace korvan::backup {

inline constexpr std::size_t kTextBlockBytes = 1024 * 1024;

class TextBlocks {
 public:
  std::string_view keep(std::string_view text);

 private:
  std::deque<std::string> blocks_;
};

}  // namespace korvan::backup

/*
 * Appends each text to the last block while its spare capacity suffices, else opens a new block,
 * so earlier views stay valid.
 */
#include "backup/text_blocks.h"

#include <algorithm>

namespace korvan::backup {

std::string_view TextBlocks::keep(std::string_view text) {
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    // A text longer than kTextBlockBytes gets a block reserved to its own length.
    blocks_.emplace_back().reserve(std::max(kTextBlockBytes, text.size()));
  }
  std::string& block = blocks_.back();
  const std::size_t at = block.size();
  block.append(text);  // within its capacity: the block never moves
  return std::string_view(block).substr(at, text.size());
}

}  // namespace korvan::backup

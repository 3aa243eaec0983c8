// What the checks need of a backup's reviews, gathered while they are read, in place of the
// reviews themselves (a collection of years holds millions): their number, every id once, each
// review's card as a number into the distinct cards they name, and the first review log that
// is no JSON. The texts live in large blocks, not in a string each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backup/records.h"
#include "backup/text_blocks.h"
#include "result.h"

namespace korvan::backup {

class ReviewDigest {
 public:
  ReviewDigest() = default;
  ReviewDigest(ReviewDigest&&) = default;
  ReviewDigest& operator=(ReviewDigest&&) = default;
  ReviewDigest(const ReviewDigest&) = delete;
  ReviewDigest& operator=(const ReviewDigest&) = delete;

  void add(const BackupReview& review);
  std::uint64_t count() const { return id_starts_.size(); }
  // The id check of the list, as for every list: the first review whose id is blank or seen
  // before, in file order.
  Result<void> unique_ids() const;
  // The first review, in file order, whose card is none of `card_ids` or whose log is no JSON.
  Result<void> cards_and_logs(const std::unordered_set<std::string_view>& card_ids) const;

 private:
  // The id of review `index`: it ends where the next one begins in its block, or with the block.
  std::string_view id(std::size_t index) const;

  TextBlocks texts_;
  // The ids one after another in blocks of their own, each found by where it begins (its block
  // in the high 32 bits, its offset in the low): half a view's size for millions of ids.
  std::deque<std::string> id_blocks_;
  std::vector<std::uint64_t> id_starts_;
  std::optional<std::size_t> first_blank_;
  std::unordered_map<std::string_view, std::uint32_t> card_numbers_;
  std::vector<std::string_view> cards_;      // by number
  std::vector<std::uint32_t> review_cards_;  // by review
  std::optional<std::size_t> bad_log_;
  std::string bad_log_text_;
};

}  // namespace korvan::backup

#include "backup/review_digest.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "card_persistence/unicode_trim.h"
#include "json/reader.h"

namespace korvan::backup {
namespace {

bool is_json(std::string_view text) {
  json::Reader reader(text, json::Form::document);
  return reader.skip_value().ok() && reader.finish().ok();
}

}  // namespace

std::string_view ReviewDigest::id(std::size_t index) const {
  constexpr std::uint64_t kOffset = 0xffff'ffffU;
  const std::uint64_t start = id_starts_[index];
  const std::string& block = id_blocks_[start >> 32];
  const std::size_t begin = start & kOffset;
  const bool next_here =
      index + 1 < id_starts_.size() && id_starts_[index + 1] >> 32 == start >> 32;
  const std::size_t end = next_here ? id_starts_[index + 1] & kOffset : block.size();
  return std::string_view(block).substr(begin, end - begin);
}

void ReviewDigest::add(const BackupReview& review) {
  const std::size_t index = id_starts_.size();
  if (id_blocks_.empty() ||
      id_blocks_.back().capacity() - id_blocks_.back().size() < review.id.size()) {
    id_blocks_.emplace_back().reserve(std::max(kTextBlockBytes, review.id.size()));
  }
  std::string& block = id_blocks_.back();
  id_starts_.push_back((static_cast<std::uint64_t>(id_blocks_.size() - 1) << 32) | block.size());
  block.append(review.id);  // within its capacity: the block never moves
  if (!first_blank_ && card_persistence::is_blank(review.id)) first_blank_ = index;
  auto card = card_numbers_.find(review.card_id);
  if (card == card_numbers_.end()) {
    const auto number = static_cast<std::uint32_t>(cards_.size());
    cards_.push_back(texts_.keep(review.card_id));
    card = card_numbers_.emplace(cards_.back(), number).first;
  }
  review_cards_.push_back(card->second);
  if (!bad_log_ && !is_json(review.log_json)) {
    bad_log_ = index;
    bad_log_text_ = review.log_json;
  }
}

// The ids are sorted by their hashes (each with its place, in one 64-bit number) instead of
// kept in a set: a set of millions of ids costs several times the ids themselves, the sorted
// numbers eight bytes each, and only while they are sorted (a place fits in 32 bits: no archive
// the reader takes holds four billion reviews). Ids of equal hashes are then compared as texts.
Result<void> ReviewDigest::unique_ids() const {
  const std::size_t limit = first_blank_.value_or(id_starts_.size());
  std::vector<std::uint64_t> hashed;
  hashed.reserve(limit);
  const std::hash<std::string_view> hash;
  for (std::size_t i = 0; i < limit; ++i) {
    hashed.push_back((static_cast<std::uint64_t>(hash(id(i))) << 32) | i);
  }
  std::sort(hashed.begin(), hashed.end());
  const auto hash_of = [&](std::size_t at) { return hashed[at] >> 32; };
  const auto place_of = [&](std::size_t at) { return hashed[at] & 0xffff'ffffU; };
  // The first review, in file order, whose id an earlier one has: in each run of equal hashes
  // (in the order of their places), every later place whose id is also at an earlier one.
  std::optional<std::size_t> duplicate;
  for (std::size_t run = 0; run < hashed.size();) {
    std::size_t end = run + 1;
    while (end < hashed.size() && hash_of(end) == hash_of(run)) ++end;
    for (std::size_t later = run + 1; later < end; ++later) {
      const std::size_t at = place_of(later);
      if (duplicate && *duplicate <= at) break;
      for (std::size_t earlier = run; earlier < later; ++earlier) {
        if (id(place_of(earlier)) == id(at)) {
          duplicate = at;
          break;
        }
      }
    }
    run = end;
  }
  if (duplicate) {
    return Error{"Wiederholungen enthaelt eine doppelte ID: " + std::string(id(*duplicate))};
  }
  if (first_blank_) return Error{"Wiederholungen enthaelt eine leere ID."};
  return {};
}

Result<void> ReviewDigest::cards_and_logs(
    const std::unordered_set<std::string_view>& card_ids) const {
  std::vector<bool> known(cards_.size());
  for (std::size_t i = 0; i < cards_.size(); ++i) known[i] = card_ids.contains(cards_[i]);
  for (std::size_t i = 0; i < review_cards_.size(); ++i) {
    if (!known[review_cards_[i]]) {
      return Error{"Wiederholung " + std::string(id(i)) + " verweist auf eine unbekannte Karte."};
    }
    if (bad_log_ == i) {
      json::Reader reader(bad_log_text_, json::Form::document);
      auto checked = reader.skip_value();
      if (checked) checked = reader.finish();
      return Error{"Review-Log enthaelt ungueltiges JSON: " + checked.error().text};
    }
  }
  return {};
}

}  // namespace korvan::backup

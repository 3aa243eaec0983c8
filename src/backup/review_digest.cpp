#include "backup/review_digest.h"

#include "card_persistence/unicode_trim.h"
#include "json/reader.h"

namespace korvan::backup {
namespace {

constexpr std::size_t kBlockBytes = 1024 * 1024;

bool is_json(std::string_view text) {
  json::Reader reader(text, json::Form::document);
  return reader.skip_value().ok() && reader.finish().ok();
}

}  // namespace

std::string_view ReviewDigest::keep(std::string_view text) {
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    blocks_.emplace_back().reserve(std::max(kBlockBytes, text.size()));
  }
  std::string& block = blocks_.back();
  const std::size_t at = block.size();
  block.append(text);  // within its capacity: the block never moves
  return std::string_view(block).substr(at, text.size());
}

void ReviewDigest::add(const BackupReview& review) {
  const std::size_t index = ids_.size();
  const std::string_view id = keep(review.id);
  ids_.push_back(id);
  if (!id_problem_) {
    if (card_persistence::is_blank(id)) {
      id_problem_ = Error{"Wiederholungen enthaelt eine leere ID."};
    } else if (!seen_ids_.insert(id).second) {
      id_problem_ = Error{"Wiederholungen enthaelt eine doppelte ID: " + review.id};
    }
  }
  auto card = card_numbers_.find(review.card_id);
  if (card == card_numbers_.end()) {
    const auto number = static_cast<std::uint32_t>(cards_.size());
    cards_.push_back(keep(review.card_id));
    card = card_numbers_.emplace(cards_.back(), number).first;
  }
  review_cards_.push_back(card->second);
  if (!bad_log_ && !is_json(review.log_json)) {
    bad_log_ = index;
    bad_log_text_ = review.log_json;
  }
}

Result<void> ReviewDigest::unique_ids() const {
  if (id_problem_) return *id_problem_;
  return {};
}

Result<void> ReviewDigest::cards_and_logs(
    const std::unordered_set<std::string_view>& card_ids) const {
  std::vector<bool> known(cards_.size());
  for (std::size_t i = 0; i < cards_.size(); ++i) known[i] = card_ids.contains(cards_[i]);
  for (std::size_t i = 0; i < review_cards_.size(); ++i) {
    if (!known[review_cards_[i]]) {
      return Error{"Wiederholung " + std::string(ids_[i]) + " verweist auf eine unbekannte Karte."};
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

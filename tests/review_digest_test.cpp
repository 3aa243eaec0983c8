// The digest of a backup's reviews keeps their ids packed in blocks of 1 MiB; these cases put
// the faults where ids meet a block's end, in a list of ids long enough for several blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "backup/review_digest.h"

namespace {

using korvan::backup::BackupReview;
using korvan::backup::ReviewDigest;

constexpr std::size_t kReviews = 120'000;
// 24-character ids: 43,690 fill the first block of 1 MiB, the next begins the second.
constexpr std::size_t kLastOfFirstBlock = 43'689;

std::string review_id(std::size_t i) {
  char text[32];
  std::snprintf(text, sizeof text, "review-%017zu", i);
  return text;
}

struct DigestCase {
  const char* label;
  std::function<void(std::vector<BackupReview>&)> change;
  const char* ids_problem;    // "" when the ids are sound
  const char* cards_problem;  // "" when every card is known
};

TEST(ReviewDigest, FindsTheFirstFaultAcrossBlocks) {
  const std::vector<DigestCase> cases = {
      {"sound", [](auto&) {}, "", ""},
      {"an id again in another block",
       [](auto& r) { r[100'000].id = review_id(kLastOfFirstBlock); },
       "Wiederholungen enthaelt eine doppelte ID: review-00000000000043689", ""},
      {"the first block's last id again as the second's first",
       [](auto& r) { r[kLastOfFirstBlock + 1].id = review_id(kLastOfFirstBlock); },
       "Wiederholungen enthaelt eine doppelte ID: review-00000000000043689", ""},
      {"a blank id at a block's end", [](auto& r) { r[kLastOfFirstBlock].id = "  "; },
       "Wiederholungen enthaelt eine leere ID.", ""},
      {"an unknown card on the first block's last review",
       [](auto& r) { r[kLastOfFirstBlock].card_id = "gone"; }, "",
       "Wiederholung review-00000000000043689 verweist auf eine unbekannte Karte."},
      {"an unknown card on the second block's first review",
       [](auto& r) { r[kLastOfFirstBlock + 1].card_id = "gone"; }, "",
       "Wiederholung review-00000000000043690 verweist auf eine unbekannte Karte."},
  };
  const std::unordered_set<std::string_view> cards = {"c0", "c1", "c2"};
  for (const auto& c : cases) {
    std::vector<BackupReview> reviews(kReviews);
    for (std::size_t i = 0; i < kReviews; ++i) {
      reviews[i].id = review_id(i);
      reviews[i].card_id = "c" + std::to_string(i % 3);
      reviews[i].log_json = "{}";
    }
    c.change(reviews);
    ReviewDigest digest;
    for (const auto& review : reviews) digest.add(review);
    EXPECT_EQ(digest.count(), kReviews) << c.label;
    const auto ids = digest.unique_ids();
    EXPECT_EQ(ids ? std::string() : ids.error().text, c.ids_problem) << c.label;
    const auto known = digest.cards_and_logs(cards);
    EXPECT_EQ(known ? std::string() : known.error().text, c.cards_problem) << c.label;
  }
}

}  // namespace

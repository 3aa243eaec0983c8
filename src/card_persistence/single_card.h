// Single-card notes ("basic", "typed-recall", "multiple-choice"): a note and its one card.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "card_persistence/card_media.h"
#include "result.h"

namespace korvan::card_persistence {

// The single-card commands' first check, and the card import's for every row: the type,
// exactly.
Result<void> check_card_type(const std::string& card_type);

// Answer of create_single_card_note.
struct SingleCardRecord {
  std::string id;
  std::string note_id;
  std::string deck_id;
  std::string front;
  std::string back;
  std::string created_at;
  std::string to_json() const;
};

Result<SingleCardRecord> create_single_card_note(
    std::string database_path, std::string card_id, std::string note_id, std::string deck_id,
    std::string card_type, std::string template_key, std::string content_json, std::string front,
    std::string back, std::string created_at,
    std::optional<std::vector<CardMediaInput>> card_media = std::nullopt);

// Both write `card_media` onto the card in the note's transaction.
// A card without a note gets one, with `fallback_note_id`.
Result<void> update_single_card_note(
    std::string database_path, std::string card_id, std::string fallback_note_id,
    std::string card_type, std::string template_key, std::string content_json, std::string front,
    std::string back, std::string updated_at,
    std::optional<std::vector<CardMediaInput>> card_media = std::nullopt);

}  // namespace korvan::card_persistence

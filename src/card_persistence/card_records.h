// The card records the note commands answer.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "card_persistence/input_records.h"

namespace korvan::card_persistence {

// One card of a multi-card create's answer; ClozeCardRecord, ReverseCardRecord and
// ImageOcclusionCardRecord are this shape.
struct NoteCardRecord {
  std::string id;
  std::string note_id;
  std::string deck_id;
  std::string template_key;
  std::string front;
  std::string back;
  std::string created_at;
  std::string to_json() const;
};

// The records of the cards a create wrote for `variants`, sides trimmed as stored.
std::vector<NoteCardRecord> build_card_records(std::span<const CardVariant> variants,
                                               const std::string& note_id,
                                               const std::string& deck_id,
                                               const std::string& created_at);

}  // namespace korvan::card_persistence

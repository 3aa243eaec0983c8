// The card an update was called with, and its note.
#pragma once

#include <optional>
#include <string>

#include "database/connection.h"
#include "result.h"

namespace korvan::card_persistence {

// The card and its note as the LEFT JOIN found it.
struct EditedCard {
  std::string deck_id;
  std::optional<std::string> note_id;
  std::optional<std::string> note_type;
  std::optional<std::string> created_at;  // read only by the updates that need it
};

enum class EditedCardColumns {
  without_created_at,
  created_at_before_type,  // deck_id, note_id, created_at, note_type
  created_at_after_type,   // deck_id, note_id, note_type, created_at
};

// No card: an empty optional.
Result<std::optional<EditedCard>> read_edited_card(database::Connection& connection,
                                                   const std::string& card_id,
                                                   EditedCardColumns columns);

}  // namespace korvan::card_persistence

// Creating a single-card note ("basic", "typed-recall", "multiple-choice"): the note and its
// one card.
#pragma once

#include <string>

#include "card_persistence/shared.h"


namespace korvan::card_persistence {

Result<SingleCardRecord> create_single_card_note(std::string database_path, std::string card_id,
                                     std::string note_id, std::string deck_id,
                                     std::string card_type, std::string template_key,
                                     std::string content_json, std::string front,
                                     std::string back, std::string created_at);

}  // namespace korvan::card_persistence

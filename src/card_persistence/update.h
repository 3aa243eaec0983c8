// Updating a single-card note; a card without a note gets one.
#pragma once

#include <string>

#include "result.h"


namespace korvan::card_persistence {

Result<void> update_single_card_note(std::string database_path, std::string card_id,
                                     std::string fallback_note_id, std::string card_type,
                                     std::string template_key, std::string content_json,
                                     std::string front, std::string back,
                                     std::string updated_at);

}  // namespace korvan::card_persistence

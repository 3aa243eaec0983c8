// Reverse notes: exactly the two cards "reverse:a-to-b" and "reverse:b-to-a". The texts of this
// type write ae, oe, ue for umlauts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_persistence/card_media.h"
#include "card_persistence/card_records.h"
#include "card_persistence/input_records.h"
#include "result.h"

namespace korvan::card_persistence {

using ReverseVariantInput = VariantInput<"ReverseVariantInput">;
using ReverseCardRecord = NoteCardRecord;

Result<std::vector<ReverseCardRecord>> create_reverse_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    std::vector<ReverseVariantInput> variants, std::string created_at,
    std::optional<std::vector<CardMediaInput>> card_media = std::nullopt);

// A re-created side takes the edited card's creation time.
Result<void> update_reverse_note(
    std::string database_path, std::string card_id, std::string content_json,
    std::vector<ReverseVariantInput> variants, std::string updated_at,
    std::optional<std::vector<CardMediaInput>> card_media = std::nullopt);

}  // namespace korvan::card_persistence

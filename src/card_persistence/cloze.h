// Cloze notes: one card per cloze number ("cloze:c…" template keys).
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

using ClozeVariantInput = VariantInput<"ClozeVariantInput">;
using ClozeCardRecord = NoteCardRecord;

Result<std::vector<ClozeCardRecord>> create_cloze_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    std::vector<ClozeVariantInput> variants, std::string created_at,
    std::optional<std::vector<CardMediaInput>> card_media = std::nullopt);

// A new cloze number's card is created at `updated_at`.
Result<void> update_cloze_note(
    std::string database_path, std::string card_id, std::string content_json,
    std::vector<ClozeVariantInput> variants, std::string updated_at,
    std::optional<std::vector<CardMediaInput>> card_media = std::nullopt);

}  // namespace korvan::card_persistence

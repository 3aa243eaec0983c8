// Cloze notes: one card per cloze number ("cloze:c…" template keys).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_persistence/shared.h"

namespace korvan::card_persistence {

struct ClozeVariantName {
  static constexpr std::string_view value = "ClozeVariantInput";
};
using ClozeVariantInput = VariantInput<ClozeVariantName>;
using ClozeCardRecord = NoteCardRecord;

namespace cloze {
// Reads only the variants; the first failing rule's message.
Result<void> validate_variants(const std::vector<ClozeVariantInput>& variants);
}  // namespace cloze

Result<std::vector<ClozeCardRecord>> create_cloze_note(std::string database_path, std::string note_id,
                               std::string deck_id, std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string created_at);

Result<void> update_cloze_note(std::string database_path, std::string card_id,
                               std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string updated_at);

}  // namespace korvan::card_persistence

// Cloze notes: one card per cloze number ("cloze:c…" template keys).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_persistence/shared.h"
#include "shell/command.h"

namespace korvan::card_persistence {

struct ClozeVariantName {
  static constexpr std::string_view value = "ClozeVariantInput";
};
using ClozeVariantInput = VariantInput<ClozeVariantName>;
using ClozeCardRecord = NoteCardRecord;

namespace cloze {
// Reads only the variants; the first failing rule's message.
std::optional<std::string> validate_variants(const std::vector<ClozeVariantInput>& variants);
}  // namespace cloze

shell::Reply create_cloze_note(std::string database_path, std::string note_id,
                               std::string deck_id, std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string created_at);

shell::Reply update_cloze_note(std::string database_path, std::string card_id,
                               std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string updated_at);

}  // namespace korvan::card_persistence

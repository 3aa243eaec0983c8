// The statement of a schema step (ui/data/schema-steps.json) as it runs. The steps name the
// note types by a placeholder that every runner fills from its own list of the types (here the
// note types' table; the page's from the list its registry is keyed by), so the CHECK on
// card_notes.type cannot leave out a type the note commands write.
#pragma once

#include <string>
#include <string_view>

#include "card_persistence/note_types.h"

namespace korvan::database {

inline constexpr std::string_view kNoteTypesPlaceholder = "{noteTypes}";

// The step's statement with the placeholder replaced by the types' names, quoted and in the
// table's order.
inline std::string schema_step_sql(std::string sql) {
  std::string names;
  for (const auto& type : card_persistence::kNoteTypes) {
    if (!names.empty()) names += ", ";
    names += "'" + std::string(type.name) + "'";
  }
  for (auto at = sql.find(kNoteTypesPlaceholder); at != std::string::npos;
       at = sql.find(kNoteTypesPlaceholder, at + names.size())) {
    sql.replace(at, kNoteTypesPlaceholder.size(), names);
  }
  return sql;
}

}  // namespace korvan::database

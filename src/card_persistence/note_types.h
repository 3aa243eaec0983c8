// The note types the backend knows, written once: the note commands, the backup's validation,
// the backend's runners of the schema steps (for the CHECK on card_notes.type) and the tests
// read this table, and a test holds the page's list of types (ui/data/noteTypeNames.ts) to it.
// A new type is a line here, its command file and the dispatcher's table line.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace korvan::card_persistence {

// How a note of the type is stored: one card whose front and back come with the note
// (basic-like), or one card per part of the note (gaps, masks, directions).
enum class CardsPerNote { one, per_part };

struct NoteType {
  std::string_view name;  // as stored in card_notes.type and in backups
  CardsPerNote cards;
};

inline constexpr std::array<NoteType, 6> kNoteTypes{{
    {"basic", CardsPerNote::one},
    {"typed-recall", CardsPerNote::one},
    {"cloze", CardsPerNote::per_part},
    {"image-occlusion", CardsPerNote::per_part},
    {"reverse", CardsPerNote::per_part},
    {"multiple-choice", CardsPerNote::one},
}};

constexpr std::optional<NoteType> find_note_type(std::string_view name) {
  for (const auto& type : kNoteTypes) {
    if (type.name == name) return type;
  }
  return std::nullopt;
}

}  // namespace korvan::card_persistence

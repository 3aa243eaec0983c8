// The card import's one write: the subject areas, decks and single-card notes of a whole
// CSV/TSV import in one transaction, so an import lands whole or not at all (also when the
// program is killed half-way). The page matches names and picks ids and orders; the command
// checks every row before it opens the file, then writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/reader.h"
#include "result.h"

namespace korvan::card_persistence {

struct ImportAreaInput {
  std::string id;
  std::string name;
  std::int64_t sort_order = 0;
  static constexpr std::string_view kRecordName = "ImportAreaInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &ImportAreaInput::id),
                      json::field("name", &ImportAreaInput::name),
                      json::field("sortOrder", &ImportAreaInput::sort_order)};
  }
};

struct ImportDeckInput {
  std::string id;
  std::string name;
  std::string description;
  std::optional<std::string> subject_area_id;
  std::int64_t sort_order = 0;
  static constexpr std::string_view kRecordName = "ImportDeckInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &ImportDeckInput::id),
                      json::field("name", &ImportDeckInput::name),
                      json::field("description", &ImportDeckInput::description),
                      json::field("subjectAreaId", &ImportDeckInput::subject_area_id),
                      json::field("sortOrder", &ImportDeckInput::sort_order)};
  }
};

// One note of one card, as create_single_card_note takes it.
struct ImportNoteInput {
  std::string card_id;
  std::string note_id;
  std::string deck_id;
  std::string card_type;
  std::string template_key;
  std::string content_json;
  std::string front;
  std::string back;
  static constexpr std::string_view kRecordName = "ImportNoteInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("cardId", &ImportNoteInput::card_id),
                      json::field("noteId", &ImportNoteInput::note_id),
                      json::field("deckId", &ImportNoteInput::deck_id),
                      json::field("cardType", &ImportNoteInput::card_type),
                      json::field("templateKey", &ImportNoteInput::template_key),
                      json::field("contentJson", &ImportNoteInput::content_json),
                      json::field("front", &ImportNoteInput::front),
                      json::field("back", &ImportNoteInput::back)};
  }
};

// Answer of import_card_rows.
struct CardImportResult {
  std::int64_t imported_cards = 0;
  std::int64_t created_decks = 0;
  std::int64_t created_areas = 0;
  std::string to_json() const;
};

// Refuses the whole batch, before the file is opened, for a card type the single-card commands
// refuse or a side that is blank once trimmed ("Importkarte {n}: Frage fehlt." /
// "Importkarte {n}: Antwort fehlt.", n counting the notes from 1); a failed write rolls back
// everything ("{Fachgebiet|Deck|Karte} konnte nicht gespeichert werden: {error}").
Result<CardImportResult> import_card_rows(std::string database_path,
                                          std::vector<ImportAreaInput> areas,
                                          std::vector<ImportDeckInput> decks,
                                          std::vector<ImportNoteInput> notes,
                                          std::string created_at);

}  // namespace korvan::card_persistence

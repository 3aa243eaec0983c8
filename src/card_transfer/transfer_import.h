// The import of a card transfer in one write: the inbox deck when it is new, every note and card
// of the package, and the package's identity, in one transaction. Killed at any moment, the
// collection holds all of the package or nothing of it; a package whose identity is recorded
// (imported, but its file not yet discarded when the program ended) imports nothing again. The
// page builds the notes and picks ids and orders, as for the CSV import; the command reads the
// package's file itself for its identity.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "card_persistence/card_import.h"
#include "card_persistence/input_records.h"
#include "json/reader.h"
#include "result.h"

namespace korvan::card_transfer {

using TransferCardInput = card_persistence::VariantInput<"TransferCardInput">;

// One note of the package with its cards (a cloze note has one per cloze number).
struct TransferNoteInput {
  std::string note_id;
  std::string card_type;
  std::string content_json;
  std::vector<TransferCardInput> cards;
  static constexpr std::string_view kRecordName = "TransferNoteInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("noteId", &TransferNoteInput::note_id),
                      json::field("cardType", &TransferNoteInput::card_type),
                      json::field("contentJson", &TransferNoteInput::content_json),
                      json::field("cards", &TransferNoteInput::cards)};
  }
};

// Answer of import_selka_card_transfer: `already_imported` when the package's identity was
// recorded before; `imported_cards` is then the count recorded with it.
struct TransferImportOutcome {
  std::int64_t imported_cards = 0;
  bool already_imported = false;
  std::string to_json() const;
};

// The package's identity: its token and a digest of its file's bytes.
std::string package_identity(std::string_view token, std::string_view file_text);

// `deck_id` names the inbox deck; `new_deck`, when given, is that deck, created in the same
// transaction. Every card's sides must not be blank once trimmed.
Result<TransferImportOutcome> import_selka_card_transfer(
    std::string database_path, std::string token, std::string deck_id,
    std::optional<card_persistence::ImportDeckInput> new_deck, std::vector<TransferNoteInput> notes,
    std::string created_at);

// The same over a given temp folder in place of the system's.
Result<TransferImportOutcome> import_card_transfer(
    const std::filesystem::path& temp_folder, const std::string& database_path,
    std::string_view token, const std::string& deck_id,
    const std::optional<card_persistence::ImportDeckInput>& new_deck,
    const std::vector<TransferNoteInput>& notes, const std::string& created_at);

}  // namespace korvan::card_transfer

// The road every multi-card note type (cloze, reverse, image occlusion) walks to create and to
// update its note. A create writes the note row, the type's other rows, then one card per
// variant. An update loads the edited card, its note and the note's cards, writes the note row
// and the type's other rows, then keeps, changes, adds and removes cards so that there is one
// per variant's template key. A type describes only what differs.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card_persistence/card_media.h"
#include "card_persistence/card_records.h"
#include "card_persistence/input_records.h"
#include "database/connection.h"
#include "result.h"

namespace korvan::card_persistence {

// A type's work on its note's other rows, inside the command's transaction.
using NoteStep = std::function<Result<void>(database::Connection&, const std::string& note_id)>;

struct MultiCardNoteType {
  std::string_view type;  // card_notes.type
  // The type's rules for its variants; the first broken rule's text.
  Result<void> (*validate)(std::span<const CardVariant> variants);
  std::string_view commit_failed;

  // Create.
  std::string_view save_failed;  // "… konnte nicht gespeichert werden"

  // Update.
  std::string_view load_failed;        // the edited card could not be read
  std::string_view wrong_type;         // the edited card's note is of another type
  std::string_view no_note_id;         // the edited card has no usable note
  std::string_view cards_load_failed;  // the note's cards could not be read
  std::string_view update_failed;

  // The reverse update keeps an order of its own, set by these; the others use the defaults.
  // Only a missing note id is refused (a blank one is taken as stored), before the type check;
  // by default a missing or blank one is refused after it.
  bool only_missing_note_id_refused = false;
  // The note row is written before the cards are read, and a failed read is a failed update.
  bool note_row_before_cards = false;
  // A new card takes the edited card's creation time rather than the update's time.
  bool new_cards_keep_edited_creation = false;
  // Cards of keys no variant names go one per key, in key order, rather than each such card in
  // the order it was read.
  bool remove_one_per_key = false;
};

// Rules of a type with one card per template key, checked on each variant in turn: the key
// starts with `key_prefix`, the variant is not `blank`, the key is not taken yet.
struct KeyedVariantRules {
  std::string_view none;  // no variants at all
  std::string_view key_prefix;
  std::string_view invalid_key;  // followed by the key
  bool (*blank)(const CardVariant& variant);
  std::string_view blank_text;
  std::string_view duplicate_key;  // followed by the key
};

Result<void> check_keyed_variants(std::span<const CardVariant> variants,
                                  const KeyedVariantRules& rules);

struct NewNote {
  const std::string& database_path;
  const std::string& note_id;
  const std::string& deck_id;
  const std::string& content_json;
  const std::string& created_at;
  // Images of the first card, written with it.
  std::span<const CardMediaInput> card_media = {};
};

// Answers the records of the cards written, in the variants' order.
Result<std::vector<NoteCardRecord>> create_multi_card_note(const MultiCardNoteType& type,
                                                           const NewNote& note,
                                                           std::span<const CardVariant> variants,
                                                           const NoteStep& after_note_row = {});

struct NoteEdit {
  const std::string& database_path;
  const std::string& card_id;
  const std::string& content_json;
  const std::string& updated_at;
  // Images of the edited card, written once its cards are.
  std::span<const CardMediaInput> card_media = {};
};

struct UpdateSteps {
  // After the note's cards are read and before anything is written; its error is the answer.
  NoteStep before_writing;
  // After the note row is written; its error is a failed update.
  NoteStep after_note_row;
};

Result<void> update_multi_card_note(const MultiCardNoteType& type, const NoteEdit& edit,
                                    std::span<const CardVariant> variants,
                                    const UpdateSteps& steps = {});

}  // namespace korvan::card_persistence

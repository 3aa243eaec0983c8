// A note's own row in card_notes.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "database/connection.h"
#include "result.h"

namespace korvan::card_persistence {

struct NoteRow {
  std::string_view id;
  std::string_view deck_id;
  std::string_view type;
  std::string_view content_json;
  std::string_view created_at;
  std::string_view updated_at;
};

Result<void> insert_note_row(database::Connection& connection, const NoteRow& note);

// The same insert prepared once, for a run of many notes (an import).
class NoteRowInserter {
 public:
  static Result<NoteRowInserter> prepare(database::Connection& connection);
  Result<void> insert(const NoteRow& note);

 private:
  explicit NoteRowInserter(database::Statement insert) : insert_(std::move(insert)) {}
  database::Statement insert_;
};

// Writes the content and update time of the note `id`, only while it is of `type`.
Result<void> update_note_row(database::Connection& connection, std::string_view id,
                             std::string_view type, std::string_view content_json,
                             std::string_view updated_at);

}  // namespace korvan::card_persistence

/*
 * Writes a note's own row in card_notes, either singly through the connection or repeatedly
 * through a statement prepared once. Both inserts share one SQL text, so the value lists of both
 * must follow its placeholder order.
 */
#include "card_persistence/note_row.h"

namespace korvan::card_persistence {

namespace {

constexpr std::string_view kInsertNoteRow =
    "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

}  // namespace

Result<void> insert_note_row(database::Connection& connection, const NoteRow& note) {
  return connection.execute(kInsertNoteRow, {note.id, note.deck_id, note.type, note.content_json,
                                             note.created_at, note.updated_at});
}

Result<NoteRowInserter> NoteRowInserter::prepare(database::Connection& connection) {
  auto insert = connection.prepare(kInsertNoteRow);
  if (!insert) return insert.error();
  return NoteRowInserter(std::move(insert).value());
}

Result<void> NoteRowInserter::insert(const NoteRow& note) {
  // Binding starts at ?1. The fields are views, so the caller's strings must live until run_bound
  // returns.
  auto bound = insert_.bind_borrowed(
      1, {note.id, note.deck_id, note.type, note.content_json, note.created_at, note.updated_at});
  if (!bound) return bound;
  return insert_.run_bound();
}

Result<void> update_note_row(database::Connection& connection, std::string_view id,
                             std::string_view type, std::string_view content_json,
                             std::string_view updated_at) {
  // A note of another type matches no row and changes nothing, which SQLite does not count as an
  // error.
  return connection.execute(
      "UPDATE card_notes SET content_json = ?1, updated_at = ?2 WHERE id = ?3 AND type = ?4",
      {content_json, updated_at, id, type});
}

}  // namespace korvan::card_persistence

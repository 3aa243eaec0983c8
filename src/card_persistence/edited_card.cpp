/*
 * Looks up one card by id together with the type of its note, in one query. The caller's column
 * choice picks both the SELECT and the order in which the values are read. A missing card is a
 * successful empty result, kept apart from a database error.
 */
#include "card_persistence/edited_card.h"

#include <utility>

namespace korvan::card_persistence {

Result<std::optional<EditedCard>> read_edited_card(database::Connection& connection,
                                                   const std::string& card_id,
                                                   EditedCardColumns columns) {
  const bool with_created_at = columns != EditedCardColumns::without_created_at;
  // The LEFT JOIN keeps a card whose note row is missing: it is still returned, with note_type
  // empty.
  auto statement = connection.prepare(
      with_created_at ? "SELECT c.deck_id, c.note_id, c.created_at, n.type AS note_type "
                        "FROM cards c LEFT JOIN card_notes n ON n.id = c.note_id "
                        "WHERE c.id = ?1 LIMIT 1"
                      : "SELECT c.deck_id, c.note_id, n.type AS note_type "
                        "FROM cards c LEFT JOIN card_notes n ON n.id = c.note_id "
                        "WHERE c.id = ?1 LIMIT 1");
  if (!statement) return statement.error();
  auto& query = statement.value();
  if (auto bound = query.bind({card_id}); !bound) return bound.error();
  auto row = query.step();
  if (!row) return row.error();
  if (!row.value()) return std::optional<EditedCard>();

  EditedCard card;
  // The type is the last column, so it moves from index 2 to 3 when created_at is selected in
  // front of it.
  const int type_column = with_created_at ? 3 : 2;
  auto deck_id = query.text(0);
  if (!deck_id) return deck_id.error();
  card.deck_id = std::move(deck_id).value();
  auto note_id = query.optional_text(1);
  if (!note_id) return note_id.error();
  card.note_id = std::move(note_id).value();
  // The columns are taken in the family's order, which decides the error of two bad ones.
  const auto read_created_at = [&]() -> Result<void> {
    // Index 2 is created_at only in the longer SELECT; in the shorter one it is the note type, so
    // this must not run for without_created_at.
    auto created_at = query.text(2);
    if (!created_at) return created_at.error();
    card.created_at = std::move(created_at).value();
    return {};
  };
  // Both created_at variants use the same SELECT; only the moment of reading differs.
  if (columns == EditedCardColumns::created_at_before_type) {
    if (auto read = read_created_at(); !read) return read.error();
  }
  auto note_type = query.optional_text(type_column);
  if (!note_type) return note_type.error();
  card.note_type = std::move(note_type).value();
  if (columns == EditedCardColumns::created_at_after_type) {
    if (auto read = read_created_at(); !read) return read.error();
  }
  return std::optional<EditedCard>(std::move(card));
}

}  // namespace korvan::card_persistence

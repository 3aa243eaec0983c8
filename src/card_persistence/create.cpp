/*
 * Writes one note row and its one card row in a single transaction and answers the card as it was
 * stored. The type is checked before the database is opened, and the commit comes last, so an
 * error on the way returns with nothing committed.
 */
#include "card_persistence/create.h"

#include "card_persistence/shared.h"

namespace korvan::card_persistence {

Result<SingleCardRecord> create_single_card_note(std::string database_path, std::string card_id,
                                     std::string note_id, std::string deck_id,
                                     std::string card_type, std::string template_key,
                                     std::string content_json, std::string front,
                                     std::string back, std::string created_at) {
  if (auto checked = check_single_card_type(card_type); !checked) return checked.error();
  // The trimmed sides are kept in the record and bound from there, so the answer and the stored
  // row cannot differ.
  const SingleCardRecord record{card_id,
                                note_id,
                                deck_id,
                                std::string(trim_white_space(front)),
                                std::string(trim_white_space(back)),
                                created_at};

  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& [connection, transaction] = session.value();
  // Five values fill six columns: ?5 is used twice, so a new note starts with updated_at equal to
  // created_at.
  auto written = connection.execute(
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?5)",
      {note_id, deck_id, card_type, content_json, created_at});
  // The card carries the note's id, so it follows the note and is skipped if the note failed.
  if (written) {
    written = connection.execute(
        "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        {card_id, deck_id, record.front, record.back, created_at, note_id, template_key});
  }
  if (!written) return failed("Karte konnte nicht gespeichert werden", written.error());
  if (auto commit = transaction.commit(); !commit) return failed(kCommitFailed, commit.error());
  return record;
}

}  // namespace korvan::card_persistence

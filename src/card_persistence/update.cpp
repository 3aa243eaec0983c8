/*
 * Edits a card and its note without touching media, issuing the SQL for both rows directly. The
 * stored card is read first and settles two things: whether the requested type is allowed, and
 * whether the note row is updated or inserted. The card row follows only if the note was written,
 * and the commit only if both were.
 */
#include "card_persistence/update.h"

#include "card_persistence/shared.h"

namespace korvan::card_persistence {

Result<void> update_single_card_note(std::string database_path, std::string card_id,
                                     std::string fallback_note_id, std::string card_type,
                                     std::string template_key, std::string content_json,
                                     std::string front, std::string back,
                                     std::string updated_at) {
  if (auto checked = check_single_card_type(card_type); !checked) return checked.error();

  auto session = open_session(database_path);
  if (!session) return session.error();
  // These names refer into `session`, which must therefore stay alive until the commit.
  auto& [connection, transaction] = session.value();

  auto read = read_edited_card(connection, card_id, EditedCardColumns::created_at_before_type);
  if (!read) return read_failed("Karte konnte nicht geladen werden", read.error());
  if (!read.value()) return Error{std::string(kCardNotFound)};
  const EditedCard& card = *read.value();
  // Only a stored type that differs blocks the edit; a card without one goes on.
  if (card.note_type && *card.note_type != card_type) {
    return Error{"Kartentyp kann nicht von " + *card.note_type + " nach " + card_type +
                 " geändert werden."};
  }

  const std::string_view stored_note_id =
      card.note_id ? trim_white_space(*card.note_id) : std::string_view();
  const bool has_note = !stored_note_id.empty();
  // One id serves the note statement and the card's note_id below, so the two rows agree whichever
  // branch runs.
  const std::string note_id = has_note ? std::string(stored_note_id) : fallback_note_id;

  // The update matches on id and type together, so a row with that id but another type keeps its
  // content. The insert copies deck and creation time from the card.
  auto written =
      has_note
          ? connection.execute(
                "UPDATE card_notes SET content_json = ?1, updated_at = ?2 "
                "WHERE id = ?3 AND type = ?4",
                {content_json, updated_at, note_id, card_type})
          : connection.execute(
                "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, "
                "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                {fallback_note_id, card.deck_id, card_type, content_json, *card.created_at,
                 updated_at});
  if (written) {
    written = connection.execute(
        "UPDATE cards SET front = ?1, back = ?2, note_id = ?3, template_key = ?4 WHERE id = ?5",
        {trim_white_space(front), trim_white_space(back), note_id, template_key, card_id});
  }
  // Returning here leaves the transaction uncommitted, so a note is never committed without its
  // card's change.
  if (!written) return failed("Karte konnte nicht aktualisiert werden", written.error());
  if (auto commit = transaction.commit(); !commit) return failed(kCommitFailed, commit.error());
  return {};
}

}  // namespace korvan::card_persistence

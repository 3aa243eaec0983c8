/*
 * Creates or edits a note and its single card inside one database session. Both entry points check
 * the type first, then open the session, write the note row, write the card row that carries the
 * note's id, and attach media when given. One `written` result runs through these steps, so a
 * failure skips the later writes and reaches commit_written along with the session. An edit also
 * reads the stored card first, because that decides whether its note is updated or has to be
 * inserted.
 */
#include "card_persistence/single_card.h"

#include "card_persistence/edited_card.h"
#include "card_persistence/note_cards.h"
#include "card_persistence/note_row.h"
#include "card_persistence/note_types.h"
#include "card_persistence/session.h"
#include "card_persistence/unicode_trim.h"
#include "json/writer.h"

namespace korvan::card_persistence {

// An unknown type and a known type that makes several cards per note end in the same error; only a
// lookup hit with exactly one card per note passes.
Result<void> check_card_type(const std::string& card_type) {
  if (const auto type = find_note_type(card_type); type && type->cards == CardsPerNote::one) {
    return {};
  }
  return Error{"Kartentyp wird von der Single-Card-Persistenz nicht unterstützt: " + card_type};
}

std::string SingleCardRecord::to_json() const {
  return json::ObjectWriter()
      .text("id", id)
      .text("noteId", note_id)
      .text("deckId", deck_id)
      .text("front", front)
      .text("back", back)
      .text("createdAt", created_at)
      .finish();
}

Result<SingleCardRecord> create_single_card_note(
    std::string database_path, std::string card_id, std::string note_id, std::string deck_id,
    std::string card_type, std::string template_key, std::string content_json, std::string front,
    std::string back, std::string created_at,
    std::optional<std::vector<CardMediaInput>> card_media) {
  // Checked before the database is opened, so an unsupported type costs no session.
  if (auto checked = check_card_type(card_type); !checked) return checked.error();
  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& connection = session.value().connection;

  // The last two values are the creation and update times; a new note starts with both equal.
  auto written = insert_note_row(
      connection, {note_id, deck_id, card_type, content_json, created_at, created_at});
  if (written) {
    auto inserter = CardInserter::prepare(connection);
    written = inserter ? inserter.value().insert({card_id, template_key, front, back}, deck_id,
                                                 note_id, created_at)
                       : Result<void>(inserter.error());
  }
  // Without a value the media step is skipped entirely; an empty list still goes through
  // insert_card_media.
  if (written && card_media) written = insert_card_media(connection, card_id, *card_media);
  auto committed =
      commit_written(session.value(), written, "Karte konnte nicht gespeichert werden");
  if (!committed) return committed.error();
  // The answer carries the trimmed sides, so a front of "  Haus " comes back as "Haus".
  return SingleCardRecord{card_id,
                          note_id,
                          deck_id,
                          std::string(trim_white_space(front)),
                          std::string(trim_white_space(back)),
                          created_at};
}

Result<void> update_single_card_note(std::string database_path, std::string card_id,
                                     std::string fallback_note_id, std::string card_type,
                                     std::string template_key, std::string content_json,
                                     std::string front, std::string back, std::string updated_at,
                                     std::optional<std::vector<CardMediaInput>> card_media) {
  if (auto checked = check_card_type(card_type); !checked) return checked.error();
  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& connection = session.value().connection;

  auto read = read_edited_card(connection, card_id, EditedCardColumns::created_at_before_type);
  if (!read) return read_failed("Karte konnte nicht geladen werden", read.error());
  // A successful read can still hold no card, which is a different answer from a failed read.
  if (!read.value()) return Error{std::string(kCardNotFound)};
  const EditedCard& card = *read.value();
  // An edit can't turn one note type into another: a stored "basic" refuses "typed-recall". A card
  // with no stored type passes and takes the given one.
  if (card.note_type && *card.note_type != card_type) {
    return Error{"Kartentyp kann nicht von " + *card.note_type + " nach " + card_type +
                 " geändert werden."};
  }

  // A stored id made only of white space counts as no note. Otherwise the trimmed id is used for
  // both the note row and the card, so " n1 " becomes "n1". The view points into `read`, which has
  // to outlive it.
  const std::string_view stored_note_id =
      card.note_id ? trim_white_space(*card.note_id) : std::string_view();
  const bool has_note = !stored_note_id.empty();
  const std::string note_id = has_note ? std::string(stored_note_id) : fallback_note_id;

  // A note added to an existing card takes over the card's deck and creation time; only its update
  // time comes from this call.
  auto written = has_note
                     ? update_note_row(connection, note_id, card_type, content_json, updated_at)
                     : insert_note_row(connection, {fallback_note_id, card.deck_id, card_type,
                                                    content_json, *card.created_at, updated_at});
  if (written) {
    // Writing note_id here is what links the card to a note just inserted under the fallback id.
    // For a card that already had a note it stores the trimmed id.
    written = connection.execute(
        "UPDATE cards SET front = ?1, back = ?2, note_id = ?3, template_key = ?4 WHERE id = ?5",
        {trim_white_space(front), trim_white_space(back), note_id, template_key, card_id});
  }
  if (written && card_media) written = insert_card_media(connection, card_id, *card_media);
  return commit_written(session.value(), written, "Karte konnte nicht aktualisiert werden");
}

}  // namespace korvan::card_persistence

/*
 * Turns a batch of areas, decks and notes into database rows through one session that is committed
 * once, at the end. The notes are first checked in memory, so a bad one is refused before the
 * database is opened. Areas and decks then go through a shared prepare-bind-run loop, while each
 * note is written as a note row followed by its card row. The first error at any stage is returned
 * straight away, which skips the commit and leaves the session's transaction uncommitted.
 */
#include "card_persistence/card_import.h"

#include <utility>

#include "card_persistence/note_cards.h"
#include "card_persistence/note_row.h"
#include "card_persistence/session.h"
#include "card_persistence/single_card.h"
#include "card_persistence/unicode_trim.h"
#include "json/writer.h"
#include "text_limits.h"

namespace korvan::card_persistence {
namespace {

// These are std::string rather than string views because they are appended to the row prefix with
// +.
const std::string kFrontTooLong = "Die Frage ist länger als 1 MB.";
const std::string kBackTooLong = "Die Antwort ist länger als 1 MB.";
const std::string kContentTooLong = "Der Karteninhalt ist länger als 4 MB.";

// Walks the notes in order and stops at the first problem, so one call reports one fault even if
// several notes are bad. Within a note the card type comes first, then blank sides, then sizes,
// and that order decides which message a note with two faults gets.
Result<void> check_notes(const std::vector<ImportNoteInput>& notes) {
  for (std::size_t index = 0; index < notes.size(); ++index) {
    const auto& note = notes[index];
    // A refused card type is passed on as it came, without the row prefix the other messages
    // carry.
    if (auto checked = check_card_type(note.card_type); !checked) return checked;
    const std::string row = "Importkarte " + std::to_string(index + 1) + ": ";
    if (is_blank(note.front)) return Error{row + "Frage fehlt."};
    if (is_blank(note.back)) return Error{row + "Antwort fehlt."};
    // size() counts bytes, not characters, so an umlaut in UTF-8 counts as two. A text of exactly
    // the limit passes, since only a larger one is refused.
    if (note.front.size() > kMaxCardSideBytes) return Error{row + kFrontTooLong};
    if (note.back.size() > kMaxCardSideBytes) return Error{row + kBackTooLong};
    if (note.content_json.size() > kMaxNoteContentBytes) return Error{row + kContentTooLong};
  }
  return {};
}

// Runs `bind` then the statement for every item; the first failure answers
// "{sentence}: {error}".
template <typename Item, typename Bind>
Result<void> insert_each(database::Connection& connection, std::string_view sql,
                         const std::vector<Item>& items, std::string_view sentence, Bind bind) {
  // With no items the statement is not even prepared, so an import without new areas or decks
  // skips that table altogether.
  if (items.empty()) return {};
  auto statement = connection.prepare(sql);
  if (!statement) return failed(sentence, statement.error());
  for (const auto& item : items) {
    auto ran = bind(statement.value(), item);
    // Runs only when binding succeeded; a bind error falls through to the check below and gets the
    // same sentence as a failed run.
    if (ran) ran = statement.value().run_bound();
    if (!ran) return failed(sentence, ran.error());
  }
  return {};
}

// Writes in the order of reference: decks carry area ids, notes carry deck ids and cards carry
// note ids, so the row an id points to goes in first when it is part of the same import. It never
// commits; that is left to the caller.
Result<void> write_rows(database::Connection& connection, const std::vector<ImportAreaInput>& areas,
                        const std::vector<ImportDeckInput>& decks,
                        const std::vector<ImportNoteInput>& notes, const std::string& created_at) {
  auto written = insert_each(
      connection,
      "INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES (?1, ?2, ?3, ?4)", areas,
      "Fachgebiet konnte nicht gespeichert werden",
      [&](database::Statement& insert, const ImportAreaInput& area) {
        return insert.bind_borrowed(1, {area.id, area.name, area.sort_order, created_at});
      });
  if (!written) return written;
  written = insert_each(
      connection,
      "INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      decks, "Deck konnte nicht gespeichert werden",
      [&](database::Statement& insert, const ImportDeckInput& deck) {
        // A deck without an area binds null. Otherwise the view points into the deck's own string,
        // not into this local, so the text is still there when the statement runs after the lambda
        // has returned.
        const database::Value area = deck.subject_area_id
                                         ? database::Value(std::string_view(*deck.subject_area_id))
                                         : database::Value(nullptr);
        return insert.bind_borrowed(
            1, {deck.id, deck.name, deck.description, created_at, area, deck.sort_order});
      });
  if (!written) return written;

  // The note's row and then its card's, through the same inserts as create_single_card_note.
  auto note_rows = NoteRowInserter::prepare(connection);
  if (!note_rows) return failed("Karte konnte nicht gespeichert werden", note_rows.error());
  auto cards = CardInserter::prepare(connection);
  if (!cards) return failed("Karte konnte nicht gespeichert werden", cards.error());
  for (const auto& note : notes) {
    auto ran = note_rows.value().insert(
        {note.note_id, note.deck_id, note.card_type, note.content_json, created_at, created_at});
    // The card is written only after its note succeeded; an error from either insert ends in the
    // same message below.
    if (ran) {
      ran = cards.value().insert({note.card_id, note.template_key, note.front, note.back},
                                 note.deck_id, note.note_id, created_at);
    }
    if (!ran) return failed("Karte konnte nicht gespeichert werden", ran.error());
  }
  return {};
}

}  // namespace

std::string CardImportResult::to_json() const {
  return json::ObjectWriter()
      .integer("importedCards", imported_cards)
      .integer("createdDecks", created_decks)
      .integer("createdAreas", created_areas)
      .finish();
}

Result<CardImportResult> import_card_rows(std::string database_path,
                                          std::vector<ImportAreaInput> areas,
                                          std::vector<ImportDeckInput> decks,
                                          std::vector<ImportNoteInput> notes,
                                          std::string created_at) {
  if (auto checked = check_notes(notes); !checked) return checked.error();
  auto session = open_session(database_path);
  if (!session) return session.error();
  const auto written = write_rows(session.value().connection, areas, decks, notes, created_at);
  if (!written) return written.error();
  if (auto commit = session.value().transaction.commit(); !commit) {
    return failed(kCommitFailed, commit.error());
  }
  // The input sizes are the true row counts here, because write_rows succeeds only if every item
  // was inserted.
  return CardImportResult{static_cast<std::int64_t>(notes.size()),
                          static_cast<std::int64_t>(decks.size()),
                          static_cast<std::int64_t>(areas.size())};
}

}  // namespace korvan::card_persistence

/*
 * Imports a package of notes and cards into the collection once per identity. import_card_transfer
 * first checks its input, then reads the transfer file and turns the token and the file's bytes
 * into an identity string. Inside the session's transaction it looks that identity up in
 * imported_card_transfers: a hit returns the stored count, a miss writes the deck, notes and cards
 * and then the identity row. The commit comes last, so an error before it leaves nothing
 * committed.
 */
#include "card_transfer/transfer_import.h"

#include <array>
#include <cstdio>
#include <utility>

#include "card_persistence/note_cards.h"
#include "card_persistence/note_row.h"
#include "card_persistence/session.h"
#include "card_persistence/unicode_trim.h"
#include "card_transfer/commands.h"
#include "card_transfer/transfer_file.h"
#include "json/writer.h"

namespace korvan::card_transfer {
namespace {

namespace notes = card_persistence;

// Compared byte for byte with a note's card_type: "basic" passes, "Basic" is refused.
constexpr std::array kNoteTypes = {std::string_view("basic"), std::string_view("multiple-choice"),
                                   std::string_view("cloze")};

// The identities of the packages imported, kept with the collection so that a package offered
// again after a kill between the import and the removal of its file is not imported twice.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS imported_card_transfers (package TEXT PRIMARY KEY NOT NULL, "
    "imported_cards INTEGER NOT NULL, imported_at TEXT NOT NULL)";

// Stops at the first fault and names the note by its position counted from 1: a blank front in
// notes[2] gives "Transferkarte 3: Frage fehlt." The parameter hides the namespace alias of the
// same name, but a name before :: is looked up only among namespaces, types and templates, so
// notes::is_blank still resolves.
Result<void> check_notes(const std::vector<TransferNoteInput>& notes) {
  for (std::size_t index = 0; index < notes.size(); ++index) {
    const auto& note = notes[index];
    const std::string card = "Transferkarte " + std::to_string(index + 1) + ": ";
    bool known = false;
    for (const auto type : kNoteTypes) known = known || note.card_type == type;
    if (!known) return Error{card + "Kartentyp wird nicht unterstützt."};
    // Without this test an empty list would pass the loop below and the note would be stored with
    // no card.
    if (note.cards.empty()) return Error{card + "Lernkarte fehlt."};
    for (const auto& side : note.cards) {
      if (notes::is_blank(side.front)) return Error{card + "Frage fehlt."};
      if (notes::is_blank(side.back)) return Error{card + "Antwort fehlt."};
    }
  }
  return {};
}

// The count recorded with the package, when it was imported before.
Result<std::optional<std::int64_t>> recorded_import(database::Connection& connection,
                                                    const std::string& identity) {
  auto select =
      connection.prepare("SELECT imported_cards FROM imported_card_transfers WHERE package = ?1");
  if (!select) return select.error();
  if (auto bound = select.value().bind({identity}); !bound) return bound.error();
  auto row = select.value().step();
  if (!row) return row.error();
  // No row means the identity is new. The empty optional keeps that apart from an error and from a
  // recorded count of 0.
  if (!row.value()) return std::optional<std::int64_t>();
  auto count = select.value().integer(0);
  if (!count) return count.error();
  return std::optional<std::int64_t>(count.value());
}

// Returns the number of cards, not of notes: two notes with 1 and 3 cards give 4. It does not
// commit, and after an error the rows written so far are still pending, so the caller must not
// commit then.
Result<std::int64_t> write_package(database::Connection& connection, const std::string& deck_id,
                                   const std::optional<notes::ImportDeckInput>& new_deck,
                                   const std::vector<TransferNoteInput>& notes,
                                   const std::string& created_at) {
  if (new_deck) {
    // Five values fill six columns because subject_area_id is the literal NULL; ?5 is therefore
    // sort_order.
    auto inserted = connection.execute(
        "INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order) "
        "VALUES (?1, ?2, ?3, ?4, NULL, ?5)",
        {new_deck->id, new_deck->name, new_deck->description, created_at, new_deck->sort_order});
    if (!inserted) return notes::failed("Deck konnte nicht gespeichert werden", inserted.error());
  }
  // Both inserters are prepared before the loop and serve all notes, so a failure to prepare shows
  // up before the first note is written.
  auto note_rows = notes::NoteRowInserter::prepare(connection);
  if (!note_rows) return notes::failed("Karte konnte nicht gespeichert werden", note_rows.error());
  auto cards = notes::CardInserter::prepare(connection);
  if (!cards) return notes::failed("Karte konnte nicht gespeichert werden", cards.error());
  std::int64_t written = 0;
  for (const auto& note : notes) {
    auto ran = note_rows.value().insert(
        {note.note_id, deck_id, note.card_type, note.content_json, created_at, created_at});
    for (const auto& card : note.cards) {
      // ran keeps the first failure: once the note or one of its cards fails, the remaining cards
      // are skipped. written still counts them, but the check after this loop returns the error,
      // so that count is never reported.
      if (ran) ran = cards.value().insert(card, deck_id, note.note_id, created_at);
      ++written;
    }
    if (!ran) return notes::failed("Karte konnte nicht gespeichert werden", ran.error());
  }
  return written;
}

}  // namespace

std::string TransferImportOutcome::to_json() const {
  return json::ObjectWriter()
      .integer("importedCards", imported_cards)
      .boolean("alreadyImported", already_imported)
      .finish();
}

// Joins token, byte length and hash with colons: token "t" with the text "a" gives
// "t:1:af63dc4c8601ec8c". Recorded identities are compared as text, so a change to this format
// would make packages imported earlier look new.
std::string package_identity(std::string_view token, std::string_view file_text) {
  // FNV-1a over the bytes: the token already names the package; the digest tells a token the
  // sender used again for other content.
  std::uint64_t hash = 14695981039346656037ULL;
  // Read as unsigned, since a signed char from 0x80 up would be sign-extended and flip the upper
  // bits of the hash as well.
  for (const unsigned char byte : file_text) {
    hash ^= byte;
    // The product wraps modulo 2^64, which is defined for unsigned types and part of FNV-1a.
    hash *= 1099511628211ULL;
  }
  // Sixteen hex digits and the terminating NUL; the zero padding keeps the width fixed.
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(hash));
  return std::string(token) + ":" + std::to_string(file_text.size()) + ":" + hex.data();
}

Result<TransferImportOutcome> import_card_transfer(
    const std::filesystem::path& temp_folder, const std::string& database_path,
    std::string_view token, const std::string& deck_id,
    const std::optional<notes::ImportDeckInput>& new_deck,
    const std::vector<TransferNoteInput>& notes, const std::string& created_at) {
  // The checks up to the file read need neither file nor database, so bad input is refused before
  // either is touched.
  if (auto valid = validate_token(token); !valid) return valid.error();
  if (notes.empty()) return Error{"Selka-Transfer enthält eine ungültige Kartenanzahl."};
  if (auto checked = check_notes(notes); !checked) return checked.error();
  // The deck is inserted under new_deck->id but the notes under deck_id; with differing ids the
  // notes would not belong to the deck created here.
  if (new_deck && new_deck->id != deck_id) return Error{"Transfer-Deck ist ungültig."};
  // The file read now is the package: one removed or changed meanwhile is refused here.
  auto text = read_transfer_file(temp_folder, token);
  if (!text) return text.error();
  const auto identity = package_identity(token, text.value());

  auto session = notes::open_session(database_path);
  if (!session) return session.error();
  auto& connection = session.value().connection;
  // Must come before the lookup, which cannot be prepared while the table does not exist.
  if (auto made = connection.execute(kCreateTable); !made) {
    return notes::failed("Selka-Import konnte nicht vorbereitet werden", made.error());
  }
  auto recorded = recorded_import(connection, identity);
  if (!recorded) return notes::failed("Selka-Import konnte nicht geprüft werden", recorded.error());
  // Reports the count stored by the earlier import, whatever notes were passed now. No commit is
  // needed: the table held this row, so it existed already and nothing was changed.
  if (recorded.value()) return TransferImportOutcome{*recorded.value(), true};

  auto written = write_package(connection, deck_id, new_deck, notes, created_at);
  if (!written) return written.error();
  // The primary key refuses a second row for the same identity; that failure returns before the
  // commit, so the cards just written are not kept either.
  auto noted = connection.execute(
      "INSERT INTO imported_card_transfers (package, imported_cards, imported_at) "
      "VALUES (?1, ?2, ?3)",
      {identity, written.value(), created_at});
  if (!noted) return notes::failed("Karte konnte nicht gespeichert werden", noted.error());
  if (auto commit = session.value().transaction.commit(); !commit) {
    return notes::failed(notes::kCommitFailed, commit.error());
  }
  return TransferImportOutcome{written.value(), false};
}

Result<TransferImportOutcome> import_selka_card_transfer(
    std::string database_path, std::string token, std::string deck_id,
    std::optional<notes::ImportDeckInput> new_deck, std::vector<TransferNoteInput> notes,
    std::string created_at) {
  return import_card_transfer(system_temp_folder(), database_path, token, deck_id, new_deck, notes,
                              created_at);
}

}  // namespace korvan::card_transfer

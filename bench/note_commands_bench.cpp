// 10,000 cloze notes of three cards each: through the command path (the dispatcher reads the
// JSON arguments, each call opens its own connection and transaction) against the same rows
// inserted by plain C++ in one transaction on one connection.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "json/writer.h"
#include "page_reach.h"
#include "schema.h"
#include "shell/command.h"
#include "shell/sqlite_handle.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each run makes 10000 notes and 10000 × 3 = 30000 card rows per path. The printed microseconds
// per note divide by this count, so 2.5 s would show as 250.0 us/note.
constexpr int kNotes = 10000;
constexpr int kCardsPerNote = 3;
constexpr const char* kCreatedAt = "2024-01-01T00:00:00.000Z";

using bench::Db;
using bench::exec;
using bench::open;
using bench::prepare;
using bench::Statement;

// Both databases get the same 'deck' row before timing starts, because every note and card
// inserted by either path names it as its deck_id.
void create_schema(const fs::path& path) {
  bench::create_schema(path);
  Db db = open(path);
  exec(db.get(), "INSERT INTO decks (id, name, created_at) VALUES ('deck', 'Bench', 't')");
}

std::string note_id(int i) { return "note-" + std::to_string(i); }
// The dash between the two numbers keeps ids distinct: note 1 card 12 gives "card-1-12", note 11
// card 2 gives "card-11-2".
std::string card_id(int i, int c) { return "card-" + std::to_string(i) + "-" + std::to_string(c); }
std::string front(int i, int c) {
  return "Frage " + std::to_string(i) + " mit [...] Nummer " + std::to_string(c);
}
std::string back(int i, int c) { return "Antwort " + std::to_string(i) + "/" + std::to_string(c); }
// Holds one cloze marker, c1 to c3, for each of the kCardsPerNote cards, so a change to that count
// needs a matching change here.
const std::string kContent = R"({"text":"{{c1::a}} {{c2::b}} {{c3::c}}"})";

// Cards count from 1 so that templateKey "cloze:c1" matches the marker c1 in kContent. The
// variants are already serialised objects, hence raw() for the array, where text() would make it a
// string. The front is sent with a space at each end, while in_one_transaction binds it without
// them.
std::string args_of(const fs::path& db, int i) {
  std::vector<std::string> variants;
  for (int c = 1; c <= kCardsPerNote; ++c) {
    variants.push_back(korvan::json::ObjectWriter()
                           .text("cardId", card_id(i, c))
                           .text("templateKey", "cloze:c" + std::to_string(c))
                           .text("front", " " + front(i, c) + " ")
                           .text("back", back(i, c))
                           .finish());
  }
  return korvan::json::ObjectWriter()
      .text("databasePath", db.string())
      .text("noteId", note_id(i))
      .text("deckId", "deck")
      .text("contentJson", kContent)
      .raw("variants", korvan::json::array(variants))
      .text("createdAt", kCreatedAt)
      .finish();
}

// Calls run strictly one after another, and the time includes building each call's JSON in
// args_of.
double through_commands(const fs::path& db) {
  const auto start = Clock::now();
  for (int i = 0; i < kNotes; ++i) {
    // The callback shares ownership of the promise, so the promise lives as long as either side
    // needs it. A command has to answer exactly once: a second set_value would throw, and without
    // an answer get() below keeps waiting.
    auto promise = std::make_shared<std::promise<shell::Reply>>();
    auto answer = promise->get_future();
    shell::Responder responder([promise](shell::Reply reply) { promise->set_value(reply); });
    korvan::dispatch_command({"create_cloze_note", "main", "app://localhost", true, args_of(db, i)},
                             responder);
    const auto reply = answer.get();
    if (!reply.ok) throw std::runtime_error("create_cloze_note: " + reply.body);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call. Callers pass temporaries such as
// note_id(i), which are gone before sqlite3_step reads the value. Indexes start at 1, as in ?1.
void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The clock covers opening the connection, preparing, inserting and committing, but not closing,
// since the elapsed time is computed before the locals are destroyed.
double in_one_transaction(const fs::path& path) {
  const auto start = Clock::now();
  Db db = open(path);
  exec(db.get(), "PRAGMA foreign_keys = ON");
  exec(db.get(), "BEGIN");
  // ?4 appears twice, so one bind fills both created_at and updated_at.
  auto note = prepare(db.get(),
                      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, "
                      "updated_at) VALUES (?1, ?2, 'cloze', ?3, ?4, ?4)");
  auto card = prepare(db.get(),
                      "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, "
                      "template_key) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  for (int i = 0; i < kNotes; ++i) {
    // A statement that has been stepped must be reset before it accepts new bindings. A reset
    // keeps the old values, but each parameter is bound again below.
    sqlite3_reset(note.get());
    bind_text(note.get(), 1, note_id(i));
    bind_text(note.get(), 2, "deck");
    bind_text(note.get(), 3, kContent);
    bind_text(note.get(), 4, kCreatedAt);
    if (sqlite3_step(note.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.get()));
    // The note's row goes in first, since its cards refer to it through note_id.
    for (int c = 1; c <= kCardsPerNote; ++c) {
      sqlite3_reset(card.get());
      bind_text(card.get(), 1, card_id(i, c));
      bind_text(card.get(), 2, "deck");
      bind_text(card.get(), 3, front(i, c));
      bind_text(card.get(), 4, back(i, c));
      bind_text(card.get(), 5, kCreatedAt);
      bind_text(card.get(), 6, note_id(i));
      bind_text(card.get(), 7, "cloze:c" + std::to_string(c));
      if (sqlite3_step(card.get()) != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db.get()));
      }
    }
  }
  exec(db.get(), "COMMIT");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The table name is joined into the SQL because SQLite cannot bind identifiers; main passes only
// fixed names.
long long count(const fs::path& path, const char* table) {
  Db db = open(path);
  auto statement = prepare(db.get(), (std::string("SELECT count(*) FROM ") + table).c_str());
  sqlite3_step(statement.get());
  return sqlite3_column_int64(statement.get(), 0);
}

}  // namespace

int main() {
  try {
    // The process id keeps simultaneous runs in separate folders.
    const fs::path folder =
        fs::temp_directory_path() / ("note_commands_bench." + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The commands run on the database file of the storage location in force.
    const auto commands_db = folder / "commands" / "korvan-learn.db";
    fs::create_directories(commands_db.parent_path());
    // Has to outlive the through_commands call, as its destructor removes the program folders it
    // set up. Those lie beside the root, in "commands.program", and so still within folder.
    const bench::StorageRoot reach(commands_db.parent_path());
    const auto direct_db = folder / "direct.db";
    create_schema(commands_db);
    create_schema(direct_db);

    const double commands = through_commands(commands_db);
    const double direct = in_one_transaction(direct_db);
    // The ratio means something only if both paths stored the same number of rows, so a mismatch
    // ends the run before any figure is printed.
    for (const char* table : {"card_notes", "cards"}) {
      if (count(commands_db, table) != count(direct_db, table)) {
        throw std::runtime_error(std::string("row counts differ in ") + table);
      }
    }
    std::printf("%d cloze notes of %d cards (%lld card rows each way)\n", kNotes, kCardsPerNote,
                count(direct_db, "cards"));
    std::printf("command path, a connection and transaction per call: %8.3f s  (%.1f us/note)\n",
                commands, commands * 1e6 / kNotes);
    std::printf("one connection, one transaction:                     %8.3f s  (%.1f us/note)\n",
                direct, direct * 1e6 / kNotes);
    std::printf("ratio command path / one transaction: %.1f\n", commands / direct);
    fs::remove_all(folder);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "note_commands_bench: %s\n", error.what());
    return 1;
  }
}

// The card import's command, called as the page calls it, against real database files made by
// the UI's schema steps: one transaction for a whole import, so every failure — a refused row,
// a failed write, a kill — leaves the collection as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "card_persistence/card_import.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "support/collection_state.h"
#include "support/killed_child.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"
#include "text_limits.h"

namespace {

namespace fs = std::filesystem;
using korvan::json::ObjectWriter;
using Clock = std::chrono::steady_clock;

struct Note {
  std::string card_id;
  std::string deck_id;
  std::string type = "basic";
  std::string front = "Frage";
  std::string back = "Antwort";
};

std::string note_json(const Note& note) {
  return ObjectWriter()
      .text("cardId", note.card_id)
      .text("noteId", "n-" + note.card_id)
      .text("deckId", note.deck_id)
      .text("cardType", note.type)
      .text("templateKey", note.type)
      .text("contentJson", "{}")
      .text("front", note.front)
      .text("back", note.back)
      .finish();
}

std::string import_args(const std::string& path, const std::vector<Note>& notes) {
  std::vector<std::string> written;
  for (const auto& note : notes) written.push_back(note_json(note));
  const std::string area =
      ObjectWriter().text("id", "a1").text("name", "Biologie").integer("sortOrder", 3).finish();
  const std::string grouped = ObjectWriter()
                                  .text("id", "d1")
                                  .text("name", "Zellen")
                                  .text("description", "Teil 1")
                                  .text("subjectAreaId", "a1")
                                  .integer("sortOrder", 0)
                                  .finish();
  const std::string ungrouped = ObjectWriter()
                                    .text("id", "d2")
                                    .text("name", "Vokabeln")
                                    .text("description", "")
                                    .null("subjectAreaId")
                                    .integer("sortOrder", 7)
                                    .finish();
  return ObjectWriter()
      .text("databasePath", path)
      .raw("areas", korvan::json::array(std::vector<std::string>{area}))
      .raw("decks", korvan::json::array(std::vector<std::string>{grouped, ungrouped}))
      .raw("notes", korvan::json::array(written))
      .text("createdAt", "2024-03-01T00:00:00.000Z")
      .finish();
}

class CardImport : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(db_path_.parent_path());
    korvan::testing::create_schema(db_path_);
    // The command runs on the database file of the storage layout in force, and on no other.
    harness_.use_storage_root(db_path_.parent_path());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_path_.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "INSERT INTO decks (id, name, created_at) VALUES ('old', 'Alt', 't0')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
  }

  shell::Reply call(const std::string& args) { return harness_.call("import_card_rows", args); }
  std::string state() { return korvan::testing::database_dump(db_path_); }

  korvan::testing::TempHome home_;
  korvan::testing::PluginHarness harness_{{}, korvan::dispatch_command};
  fs::path db_path_ = home_.path() / "Storage" / "korvan-learn.db";
};

TEST_F(CardImport, WritesAreasDecksNotesAndCardsInOneGo) {
  const auto reply =
      call(import_args(db_path_.string(), {{"c1", "d1", "basic", " Frage\u2028", "\u3000Antwort"},
                                           {"c2", "old", "typed-recall", "Prompt", "Erwartet"}}));
  EXPECT_EQ(korvan::testing::value_of(reply),
            R"({"importedCards":2,"createdDecks":2,"createdAreas":1})");
  const std::string dump = state();
  // Sides trimmed as the note commands trim them; one creation time for the whole import.
  for (const char* expected : {
           "t:a1 | t:Biologie | i:3 | t:2024-03-01T00:00:00.000Z",
           "t:d1 | t:Zellen | t:Teil 1 | t:2024-03-01T00:00:00.000Z | NULL | NULL | NULL | t:a1 | "
           "i:0",
           "t:d2 | t:Vokabeln | t: | t:2024-03-01T00:00:00.000Z | NULL | NULL | NULL | NULL | i:7",
           "t:n-c1 | t:d1 | t:basic | t:{} | t:2024-03-01T00:00:00.000Z",
           "t:n-c2 | t:old | t:typed-recall | t:{}",
           "t:c1 | t:d1 | t:Frage | t:Antwort | t:2024-03-01T00:00:00.000Z | NULL | NULL | NULL | "
           "t:n-c1 | t:basic",
           "t:c2 | t:old | t:Prompt | t:Erwartet |",
       }) {
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
  }
}

// Guards against a partial import: each failure, wherever in the batch, leaves every table as it
// was, the areas and decks written before it included.
TEST_F(CardImport, EveryFailureLeavesTheCollectionAsItWas) {
  const std::string before = state();
  const std::string path = db_path_.string();
  const Note ok{"c1", "d1"};
  struct Case {
    std::string name;
    std::vector<Note> notes;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"U+0085 is white space, so the front is blank",
       {ok, {"c2", "d1", "basic", "\u0085", "B"}},
       "Importkarte 2: Frage fehlt."},
      {"U+00A0 is white space, so the back is blank",
       {ok, {"c2", "d2", "basic", "F", " \u00a0"}},
       "Importkarte 2: Antwort fehlt."},
      {"a question above the bound of a card side",
       {ok, {"c2", "d1", "basic", std::string(korvan::kMaxCardSideBytes + 1, 'x'), "B"}},
       "Importkarte 2: Die Frage ist länger als 1 MB."},
      {"an answer above the bound, after a question at it",
       {ok,
        {"c2", "d1", "basic", std::string(korvan::kMaxCardSideBytes, 'x'),
         std::string(korvan::kMaxCardSideBytes + 1, 'y')}},
       "Importkarte 2: Die Antwort ist länger als 1 MB."},
      {"a type the single-card commands refuse",
       {ok, {"c2", "d1", "cloze"}},
       "Kartentyp wird von der Single-Card-Persistenz nicht unterstützt: cloze"},
      {"an unknown deck",
       {ok, {"c2", "nope"}},
       "Karte konnte nicht gespeichert werden: FOREIGN KEY constraint failed"},
      {"a card id twice",
       {ok, {"c1", "d2"}},
       "Karte konnte nicht gespeichert werden: UNIQUE constraint failed: card_notes.id"},
  };
  for (const auto& c : cases) {
    const auto reply = call(import_args(path, c.notes));
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.body, c.answer) << c.name;
    EXPECT_EQ(state(), before) << c.name;
  }
  // An area whose name is taken (the names are unique regardless of case) stops the import too.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db_path_.c_str(), &raw), SQLITE_OK);
  sqlite3_exec(raw,
               "INSERT INTO subject_areas (id, name, created_at) VALUES ('x', 'BIOLOGIE', 't')",
               nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  const std::string with_area = state();
  const auto taken = call(import_args(path, {ok}));
  EXPECT_EQ(taken.body,
            "Fachgebiet konnte nicht gespeichert werden: UNIQUE constraint failed: "
            "subject_areas.name");
  EXPECT_EQ(state(), with_area);
}

// Runs the import in a child and kills it after `delay` unless it ended first. True when it
// ran to its end on its own.
shell::Reply run_import(const std::string& args) {
  for (const auto& entry : korvan::program_commands()) {
    if (entry.name == "import_card_rows") {
      return entry.run(korvan::json::Arguments("import_card_rows", args));
    }
  }
  return shell::Reply::error("no command import_card_rows");
}

// Runs the import in a child and kills it after `delay` unless it ended first. True when it
// ran to its end on its own.
bool import_in_child(const std::string& args, std::chrono::microseconds delay) {
  return korvan::testing::run_in_child_killed_after([&] { return run_import(args).ok; }, delay);
}

// The collection as it opens now: a read-write open and an integrity check first, which rolls
// back what a killed writer left in its journal.
std::string opened_state(const fs::path& database) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    return "<does not open>";
  }
  std::string verdict = "<no answer>";
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW) {
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  }
  sqlite3_finalize(check);
  sqlite3_close(raw);
  if (verdict != "ok") return "<damaged: " + verdict + ">";
  return korvan::testing::database_dump(database);
}

// Guards against the partial import a killed program used to leave (cards, decks and areas of
// the rows written so far, never undone): after a kill at any moment the collection equals the
// one before the import or the one after it.
TEST(CardImportKilled, LeavesTheCollectionBeforeOrAfter) {
  korvan::testing::TempHome home;
  const fs::path pristine = home.path() / "pristine.db";
  const fs::path live = home.path() / "Storage" / "korvan-learn.db";
  fs::create_directories(live.parent_path());
  korvan::testing::create_schema(pristine);
  fs::copy_file(pristine, live);
  korvan::testing::PluginHarness harness({}, korvan::dispatch_command);
  harness.use_storage_root(live.parent_path());
  std::vector<Note> notes;
  for (int i = 0; i < 2000; ++i) {
    notes.push_back({"c" + std::to_string(i), i % 2 == 0 ? "d1" : "d2", "basic",
                     "Frage " + std::to_string(i), "Antwort " + std::to_string(i)});
  }
  const std::string args = import_args(live.string(), notes);
  const auto fresh = [&] {
    fs::remove(live.string() + "-journal");
    fs::remove(live.string() + "-wal");
    fs::remove(live.string() + "-shm");
    fs::copy_file(pristine, live, fs::copy_options::overwrite_existing);
  };

  fresh();
  const std::string before = opened_state(live);
  const auto start = Clock::now();
  ASSERT_TRUE(import_in_child(args, std::chrono::seconds(120)));
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const std::string after = opened_state(live);
  ASSERT_NE(before, after);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::int64_t> moment(0, duration.count() * 11 / 10);
  int found_before = 0;
  int found_after = 0;
  for (int point = 0; point < 16; ++point) {
    fresh();
    const std::chrono::microseconds delay(moment(random));
    import_in_child(args, delay);
    const std::string now = opened_state(live);
    if (now == before) {
      ++found_before;
    } else if (now == after) {
      ++found_after;
    } else {
      ADD_FAILURE() << "killed after " << delay.count() << " µs of " << duration.count()
                    << " µs: the collection is neither before nor after the import";
    }
  }
  std::printf("kill points: %d before, %d after\n", found_before, found_after);
}

}  // namespace

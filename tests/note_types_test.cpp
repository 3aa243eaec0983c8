// The backend's table of note types against the two other places that must name the same
// types: the schema's CHECK on card_notes.type, as the schema steps write it, and the page's
// list. A type added to one and missed in another would be refused by the database or shown as
// the wrong card.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "card_persistence/note_types.h"
#include "database/schema.h"
#include "shell/sqlite_handle.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::card_persistence::kNoteTypes;

// The card_notes table as the steps wrote it before they named the types by a placeholder:
// files made then hold exactly this, and new files must too.
constexpr const char* kCardNotesTable =
    "CREATE TABLE card_notes (id TEXT PRIMARY KEY NOT NULL, deck_id TEXT NOT NULL, type TEXT NOT "
    "NULL CHECK (type IN ('basic', 'typed-recall', 'cloze', 'image-occlusion', 'reverse', "
    "'multiple-choice')), content_json TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT "
    "NOT NULL, FOREIGN KEY (deck_id) REFERENCES decks(id) ON DELETE CASCADE)";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> quoted_names(const std::string& text) {
  std::set<std::string> names;
  const std::regex quoted(R"(['"]([a-z-]+)['"])");
  for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m) {
    names.insert((*m)[1]);
  }
  return names;
}

std::set<std::string> backend_names() {
  std::set<std::string> names;
  for (const auto& type : kNoteTypes) names.insert(std::string(type.name));
  return names;
}

// The statement SQLite keeps for the card_notes table of the database file.
std::string card_notes_table(const fs::path& database) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  shell::SqliteDatabase db(raw);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = 'card_notes'", -1, &statement,
                     nullptr);
  shell::SqliteStatement query(statement);
  if (sqlite3_step(statement) != SQLITE_ROW) return {};
  return reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
}

TEST(NoteTypes, TheSchemaAndThePageNameTheBackendsTypes) {
  korvan::testing::TempHome home;
  const auto database = home.path() / "steps.db";
  korvan::testing::create_schema(database);
  const auto table = card_notes_table(database);
  std::smatch check;
  ASSERT_TRUE(std::regex_search(table, check, std::regex(R"(CHECK \(type IN \(([^)]*)\))")));
  EXPECT_EQ(quoted_names(check[1]), backend_names());

  const auto page = read_file(KORVAN_PAGE_NOTE_TYPES);
  std::smatch list;
  ASSERT_TRUE(
      std::regex_search(page, list, std::regex(R"(CARD_TYPES = Object\.freeze\(\[([^\]]*)\])")));
  EXPECT_EQ(quoted_names(list[1]), backend_names());
  EXPECT_EQ(backend_names().size(), kNoteTypes.size());  // no name twice
}

// Both of the backend's runners of the steps: the tests' and the one that makes the empty
// database a damaged collection is replaced by.
TEST(NoteTypes, TheStepsWriteTheTypesCheckAsEarlierFilesHoldIt) {
  korvan::testing::TempHome home;
  const auto tests = home.path() / "tests.db";
  korvan::testing::create_schema(tests);
  EXPECT_EQ(card_notes_table(tests), kCardNotesTable);

  const auto backend = home.path() / "backend.db";
  const auto created = korvan::database::create_collection_database(backend);
  ASSERT_TRUE(created) << created.error().text;
  EXPECT_EQ(card_notes_table(backend), kCardNotesTable);
}

}  // namespace

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/schema.h"
#include "support/temp_home.h"

namespace {

std::vector<std::string> column_names(sqlite3* db, const std::string& table) {
  std::vector<std::string> names;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
  }
  sqlite3_finalize(statement);
  return names;
}

// The backend's tests build their databases from the UI's schema steps; a step list that
// no longer makes the tables the commands write would show here first.
TEST(TestSchema, BuildsTheUiSchemaAndCanRunTwice) {
  korvan::testing::TempHome home;
  const auto file = home.path() / "korvan-learn.db";
  korvan::testing::create_schema(file);
  korvan::testing::create_schema(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      column_names(db, "cards"),
      (std::vector<std::string>{"id", "deck_id", "front", "back", "created_at", "fsrs_state",
                                "next_review_at", "last_review_at", "note_id", "template_key"}));
  EXPECT_EQ(column_names(db, "decks").size(), 9u);
  EXPECT_EQ(column_names(db, "app_settings").size(), 6u);
  sqlite3_close(db);
}

}  // namespace

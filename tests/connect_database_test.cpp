#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "database/connection.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::database::connect_database;

class ConnectDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = home_.path() / "korvan-learn.db";
    korvan::testing::create_schema(path_);
  }

  korvan::testing::TempHome home_;
  fs::path path_;
};

// Guards against a missing file being created empty (the UI would then open a blank store).
TEST_F(ConnectDatabase, MissingFileIsNotFoundAndNeverCreated) {
  const auto missing = (home_.path() / "nowhere.db").string();
  // A NUL would shorten the path every file call sees; "file:" would be read as a URI whose
  // options could ask for creation.
  const std::string with_nul = path_.string() + std::string("\0x", 2);
  const std::string uri = "file:" + missing + "?mode=rwc";
  const auto files = [&] {
    return std::distance(fs::directory_iterator(home_.path()), fs::directory_iterator());
  };
  const auto before = files();
  for (const auto& path : {missing, with_nul, uri, std::string()}) {
    auto connection = connect_database(path);
    ASSERT_FALSE(connection) << path;
    EXPECT_EQ(connection.error().text, "Datenbankdatei wurde nicht gefunden: " + path);
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(files(), before);
}

// Guards against a path that exists but cannot be opened being reported as missing.
TEST_F(ConnectDatabase, UnopenablePathAnswersTheConnectionText) {
  auto connection = connect_database(home_.path().string());
  ASSERT_FALSE(connection);
  EXPECT_EQ(connection.error().text,
            "SQLite-Verbindung fehlgeschlagen: unable to open database file");
}

// Guards against foreign keys being off: a card of a missing deck must be refused.
TEST_F(ConnectDatabase, ForeignKeysAreOn) {
  auto connection = connect_database(path_.string());
  ASSERT_TRUE(connection) << connection.error().text;
  const auto inserted = connection.value().execute(
      "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES (?1, ?2, ?3, ?4, ?5)",
      {"c1", "no-deck", "f", "b", "t"});
  ASSERT_FALSE(inserted);
  EXPECT_EQ(inserted.error().text, "FOREIGN KEY constraint failed");
}

// Guards against a missing busy timeout: a short lock held elsewhere is waited for.
TEST_F(ConnectDatabase, WaitsForAnotherWriter) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  korvan::database::ConnectionHandle other(raw);
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([raw] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  });
  auto connection = connect_database(path_.string());
  ASSERT_TRUE(connection) << connection.error().text;
  const auto inserted = connection.value().execute(
      "INSERT INTO decks (id, name, created_at) VALUES (?1, ?2, ?3)", {"d1", "Deck", "t"});
  release.join();
  EXPECT_TRUE(inserted) << inserted.error().text;
}

}  // namespace

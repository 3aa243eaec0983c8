// The gate between writes to the collection and a storage move or restore: while one holds the
// collection, every write from the page (the note commands, the CSV import, a card transfer,
// SQL through the plugin) is refused with one German text and writes nothing; a claim waits for
// the writes already accepted, so none of them lands in files being copied or replaced.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "access/collection_gate.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "shell/plugins/sql.h"
#include "support/collection_state.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::access::CollectionGate;
using korvan::json::ObjectWriter;
using namespace std::chrono_literals;

// Guards against a move that copies the database while a save accepted before it still writes:
// that save would land in the old files only, and be lost with them.
TEST(CollectionGate, AClaimWaitsForAcceptedWritesAndRefusesNewOnes) {
  CollectionGate gate;
  auto pass = gate.enter_write();
  ASSERT_TRUE(pass);
  auto claimed = std::async(std::launch::async, [&gate] {
    const auto claim = gate.claim();
    return gate.claimed();
  });
  // The claim is pending until the pass ends, and meanwhile no new pass is given.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!gate.claimed() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(gate.claimed());
  EXPECT_EQ(claimed.wait_for(50ms), std::future_status::timeout);
  const auto refused = gate.enter_write();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text, korvan::access::kCollectionBusy);
  { [[maybe_unused]] auto ended = std::move(pass).value(); }
  EXPECT_TRUE(claimed.get());
  // Claims nest; passes are given again once the last one ends.
  {
    const auto outer = gate.claim();
    { const auto inner = gate.claim(); }
    EXPECT_FALSE(gate.enter_write());
  }
  EXPECT_TRUE(gate.enter_write());
}

std::string single_note(const std::string& db, const std::string& id) {
  return ObjectWriter()
      .text("databasePath", db)
      .text("cardId", "c" + id)
      .text("noteId", "n" + id)
      .text("deckId", "d1")
      .text("cardType", "basic")
      .text("templateKey", "basic")
      .text("contentJson", "{}")
      .text("front", "F")
      .text("back", "B")
      .text("createdAt", "t")
      .finish();
}

class CollectionBusy : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(db_.parent_path());
    korvan::testing::create_schema(db_);
    harness_.use_storage_root(db_.parent_path());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "INSERT INTO decks (id, name, created_at) VALUES ('d1', 'Zellen', 't0')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    load_ = ObjectWriter().text("db", "sqlite:" + db_.string()).finish();
  }

  std::string sql(const std::string& query) {
    return ObjectWriter().text("db", "sqlite:" + db_.string()).text("query", query).finish();
  }

  korvan::testing::TempHome home_;
  fs::path db_ = home_.path() / "Storage" / "korvan-learn.db";
  korvan::testing::PluginHarness harness_{
      [] {
        std::vector<std::unique_ptr<shell::Plugin>> list;
        list.push_back(std::make_unique<shell::SqlPlugin>(korvan::access::page_database_gate,
                                                          korvan::access::page_write_gate));
        return list;
      }(),
      korvan::dispatch_command};
  std::string load_;
};

TEST_F(CollectionBusy, EveryWriteOfThePageIsRefusedAndWritesNothing) {
  ASSERT_TRUE(harness_.call("plugin:sql|load", load_).ok);
  const std::string db = db_.string();
  const std::string import_rows = ObjectWriter()
                                      .text("databasePath", db)
                                      .raw("areas", "[]")
                                      .raw("decks", "[]")
                                      .raw("notes", "[" +
                                                        ObjectWriter()
                                                            .text("cardId", "c9")
                                                            .text("noteId", "n9")
                                                            .text("deckId", "d1")
                                                            .text("cardType", "basic")
                                                            .text("templateKey", "basic")
                                                            .text("contentJson", "{}")
                                                            .text("front", "F")
                                                            .text("back", "B")
                                                            .finish() +
                                                        "]")
                                      .text("createdAt", "t")
                                      .finish();
  const std::string transfer = ObjectWriter()
                                   .text("databasePath", db)
                                   .text("token", "tok")
                                   .text("deckId", "d1")
                                   .null("newDeck")
                                   .raw("notes", "[]")
                                   .text("createdAt", "t")
                                   .finish();
  struct Case {
    std::string name;
    std::string command;
    std::string args;
  };
  const std::vector<Case> writes = {
      {"a note", "create_single_card_note", single_note(db, "1")},
      {"the CSV import", "import_card_rows", import_rows},
      {"a card transfer", "import_selka_card_transfer", transfer},
      {"SQL", "plugin:sql|execute", sql("UPDATE decks SET name = 'x'")},
      {"SQL that writes through a select", "plugin:sql|select",
       sql("DELETE FROM decks RETURNING id")},
  };
  const std::string before = korvan::testing::database_dump(db_);
  {
    const auto claim = korvan::access::collection_gate().claim();
    for (const auto& write : writes) {
      const auto reply = harness_.call(write.command, write.args);
      EXPECT_FALSE(reply.ok) << write.name;
      EXPECT_EQ(reply.body, korvan::access::kCollectionBusy) << write.name;
    }
    // Reading goes on.
    EXPECT_EQ(korvan::testing::value_of(
                  harness_.call("plugin:sql|select", sql("SELECT name FROM decks"))),
              R"([{"name":"Zellen"}])");
  }
  EXPECT_EQ(korvan::testing::database_dump(db_), before);
  EXPECT_TRUE(harness_.call("create_single_card_note", single_note(db, "2")).ok);
  EXPECT_TRUE(harness_.call("plugin:sql|execute", sql("UPDATE decks SET name = 'Kern'")).ok);
}

}  // namespace

// The card transfer's import: the inbox deck, every note and card and the package's identity
// in one transaction, against real database files and a real transfer folder. A failure or a
// kill leaves nothing of the package; a package offered again after its import imports nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "card_transfer/transfer_import.h"
#include "support/collection_state.h"
#include "support/killed_child.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace transfer = korvan::card_transfer;
using korvan::card_persistence::ImportDeckInput;
using Clock = std::chrono::steady_clock;

transfer::TransferCardInput card(const std::string& id, const std::string& key,
                                 const std::string& front, const std::string& back) {
  transfer::TransferCardInput input;
  input.card_id = id;
  input.template_key = key;
  input.front = front;
  input.back = back;
  return input;
}

// `count` notes, every second one a cloze note of three cards.
std::vector<transfer::TransferNoteInput> package_notes(int count, const std::string& tag = "") {
  std::vector<transfer::TransferNoteInput> notes;
  for (int i = 0; i < count; ++i) {
    const std::string id = tag + std::to_string(i);
    transfer::TransferNoteInput note{"n" + id, "basic", "{}", {}};
    if (i % 2 == 0) {
      note.cards.push_back(card("c" + id, "basic", "Frage " + id, "Antwort " + id));
    } else {
      note.card_type = "cloze";
      for (int k = 1; k <= 3; ++k) {
        const std::string key = "cloze:c" + std::to_string(k);
        note.cards.push_back(card("c" + id + "-" + std::to_string(k), key, "[…] " + id, id));
      }
    }
    notes.push_back(std::move(note));
  }
  return notes;
}

const ImportDeckInput kInbox{"inbox", "Selka Inbox", "Von KORVAN Selka importierte Lernkarten.",
                             std::nullopt, 3};

class CardTransferImport : public ::testing::Test {
 protected:
  void SetUp() override {
    korvan::testing::create_schema(db_);
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
  }

  void place(const std::string& token, const std::string& content) {
    const fs::path file = folder_ / (token + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
  }

  korvan::Result<transfer::TransferImportOutcome> import(
      const std::string& token, const std::vector<transfer::TransferNoteInput>& notes,
      const std::optional<ImportDeckInput>& deck = kInbox) {
    return transfer::import_card_transfer(temp_, db_.string(), token, "inbox", deck, notes,
                                          "2026-01-01T00:00:00.000Z");
  }

  std::string state() { return korvan::testing::database_dump(db_); }

  korvan::testing::TempHome home_;
  fs::path db_ = home_.path() / "korvan-learn.db";
  fs::path temp_ = home_.path() / "tmp";
  fs::path folder_ = temp_ / "korvan-card-transfer";
};

// Guards against a package offered again (the program killed after the import, before its file
// was removed) being imported a second time.
TEST_F(CardTransferImport, APackageIsImportedOnceAndAnsweredAsImportedAfter) {
  place("tok", R"({"cards":"A"})");
  const auto first = import("tok", package_notes(2));
  ASSERT_TRUE(first) << first.error().text;
  EXPECT_EQ(first.value().to_json(), R"({"importedCards":4,"alreadyImported":false})");
  const std::string after = state();
  for (const char* expected : {"t:inbox | t:Selka Inbox | t:Von KORVAN Selka importierte",
                               "t:n1 | t:inbox | t:cloze", "t:c1-3 | t:inbox | t:[…] 1 | t:1"}) {
    EXPECT_NE(after.find(expected), std::string::npos) << expected << "\n" << after;
  }

  const auto again = import("tok", package_notes(2, "x"));
  ASSERT_TRUE(again) << again.error().text;
  EXPECT_EQ(again.value().to_json(), R"({"importedCards":4,"alreadyImported":true})");
  EXPECT_EQ(state(), after);

  // The same token with other content is another package; the deck is there by now.
  place("tok", R"({"cards":"B"})");
  const auto other = import("tok", package_notes(1, "y"), std::nullopt);
  ASSERT_TRUE(other) << other.error().text;
  EXPECT_EQ(other.value().to_json(), R"({"importedCards":1,"alreadyImported":false})");
}

// Guards against a package written card by card: every failure leaves nothing of it, not even
// the inbox deck, and records nothing, so the package stays importable.
TEST_F(CardTransferImport, EveryFailureLeavesNothingOfThePackage) {
  place("tok", "{}");
  const std::string before = state();
  auto blank = package_notes(3);
  blank[2].cards[0].back = "\u3000";
  auto unknown = package_notes(3);
  unknown[1].card_type = "image-occlusion";
  auto twice = package_notes(3);
  twice[2].cards[0].card_id = "c0";
  auto empty = package_notes(3);
  empty[1].cards.clear();
  struct Case {
    std::string name;
    std::string token;
    std::vector<transfer::TransferNoteInput> notes;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"a blank side", "tok", blank, "Transferkarte 3: Antwort fehlt."},
      {"a type of no transfer card", "tok", unknown,
       "Transferkarte 2: Kartentyp wird nicht unterstützt."},
      {"a note without cards", "tok", empty, "Transferkarte 2: Lernkarte fehlt."},
      {"no notes", "tok", {}, "Selka-Transfer enthält eine ungültige Kartenanzahl."},
      {"a card id twice", "tok", twice,
       "Karte konnte nicht gespeichert werden: UNIQUE constraint failed: cards.id"},
      {"a package file that is gone", "gone", package_notes(1),
       "Selka-Transfer wurde nicht gefunden."},
      {"a token that is no token", "../x", package_notes(1), "Selka-Transfer-Token ist ungültig."},
  };
  for (const auto& c : cases) {
    const auto answer = import(c.token, c.notes);
    ASSERT_FALSE(answer) << c.name;
    EXPECT_EQ(answer.error().text, c.answer) << c.name;
    EXPECT_EQ(state(), before) << c.name;
  }
  EXPECT_TRUE(import("tok", package_notes(3)));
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

// Guards against the half-imported inbox a killed transfer used to leave (55 and 162 of 200
// cards), and the package imported again in full on the next start: killed at any moment, the
// collection holds none or all of the package, and offering it again completes it exactly once.
TEST_F(CardTransferImport, KilledAnywhereItIsNothingOrAllAndImportedOnce) {
  place("tok", R"({"schemaVersion":1})");
  const fs::path pristine = home_.path() / "pristine.db";
  fs::copy_file(db_, pristine);
  const auto notes = package_notes(200);
  const auto fresh = [&] {
    for (const char* side : {"-journal", "-wal", "-shm"}) fs::remove(db_.string() + side);
    fs::copy_file(pristine, db_, fs::copy_options::overwrite_existing);
  };
  const auto in_child = [&](std::chrono::microseconds delay) {
    return korvan::testing::run_in_child_killed_after([&] { return bool(import("tok", notes)); },
                                                      delay);
  };

  const std::string before = opened_state(db_);
  const auto start = Clock::now();
  ASSERT_TRUE(in_child(std::chrono::seconds(120)));
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const std::string after = opened_state(db_);
  ASSERT_NE(before, after);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::int64_t> moment(0, duration.count() * 11 / 10);
  int found_before = 0;
  int found_after = 0;
  for (int point = 0; point < 14; ++point) {
    fresh();
    const std::chrono::microseconds delay(moment(random));
    in_child(delay);
    const std::string now = opened_state(db_);
    if (now == before) {
      ++found_before;
    } else if (now == after) {
      ++found_after;
    } else {
      ADD_FAILURE() << "killed after " << delay.count() << " µs of " << duration.count()
                    << " µs: the collection is neither before nor after the import";
      continue;
    }
    // The next start offers the package again: it ends as after the import, once.
    const auto offered = import("tok", notes);
    ASSERT_TRUE(offered) << offered.error().text;
    EXPECT_EQ(offered.value().already_imported, now == after);
    EXPECT_EQ(opened_state(db_), after) << "offered again after a kill at " << delay.count();
  }
  std::printf("kill points: %d before, %d after (import %lld µs)\n", found_before, found_after,
              static_cast<long long>(duration.count()));
}

}  // namespace

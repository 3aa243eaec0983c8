// Backup restore against real database files made by the UI's schema steps, real image folders
// and real archives: exported by this program and restored again, in both scopes; and failures
// at every step after the live data could change, which must leave database and folders as
// they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "access/storage_layout.h"
#include "backup/archive_reader.h"
#include "backup/restore.h"
#include "backup/restore_files.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "support/backup_fixture.h"
#include "support/collection_state.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace backup = korvan::backup;
using korvan::json::ObjectWriter;
using korvan::testing::BackupFixture;
using korvan::testing::database_dump;
using korvan::testing::folder_files;
using korvan::testing::read_text;
using korvan::testing::review_summary_differences;
using korvan::testing::write_text;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

class BackupRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(media_);
    fs::create_directories(covers_);
    korvan::testing::create_schema(db_path_);
    exec("UPDATE app_settings SET daily_goal = 77 WHERE id = 1");
    exec(
        "INSERT INTO subject_areas VALUES ('sa1', 'Biologie', 0, '2024-01-01T00:00:00.000Z'), "
        "('sa2', 'Übung', 1, '2024-01-01T00:00:00.000Z')");
    exec(
        "INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order, "
        "cover_path, cover_mime_type, cover_original_name) VALUES "
        "('d1', 'Zellen', 'B', '2024-01-01T00:00:01.000Z', 'sa1', 0, 'deck-covers/c1.png', "
        "'image/png', 'c1.png'), "
        "('d2', 'Vokabeln', '', '2024-01-01T00:00:02.000Z', NULL, 1, NULL, NULL, NULL)");
    exec(
        "INSERT INTO card_notes VALUES "
        "('n1', 'd1', 'cloze', '{\"text\":\"{{c1::a}}\"}', '2024-01-01', '2024-01-02'), "
        "('n2', 'd2', 'basic', '{}', '2024-01-01', '2024-01-01')");
    exec(
        "INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, next_review_at, "
        "last_review_at, note_id, template_key) VALUES "
        "('c1', 'd1', 'F', 'B', '2024-01-01', '{\"s\":1}', '2024-01-09', '2024-01-02', 'n1', "
        "'cloze:c1'), "
        "('c2', 'd2', 'x', 'y', '2024-01-01', NULL, NULL, NULL, 'n2', 'basic'), "
        "('c3', 'd2', 'ohne', 'Notiz', '2024-01-01', NULL, NULL, NULL, NULL, 'basic')");
    exec("INSERT INTO reviews VALUES ('r1', 'c1', 3, '2024-01-02', '2024-01-09', 0, 2, '{}')");
    exec(
        "INSERT INTO card_media VALUES ('cm1', 'c1', 'front', 'media/a.png', 'image/png', "
        "'a.png', 0), ('cm2', 'c2', 'back', 'media/sub/b.png', 'image/png', 'b.png', 1)");
    exec(
        "INSERT INTO note_media VALUES ('nm1', 'n1', 'source', 'media/a.png', 'image/png', "
        "'a.png', 0)");
    write_text(media_ / "a.png", "image a");
    fs::create_directories(media_ / "sub");
    write_text(media_ / "sub" / "b.png", "image b");
    write_text(covers_ / "c1.png", "cover 1");
    write_text(covers_ / "unreferenced.png", "x");
    // The collection lives in a chosen storage folder, and the archives where the user picked
    // them through a dialog: the commands take no other paths.
    harness_.use_storage_root(root_);
    fs::create_directories(picked_);
    harness_.choose(picked_);
  }

  void exec(const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_path_.c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    char* error = nullptr;
    if (sqlite3_exec(raw, ("PRAGMA foreign_keys = ON; " + sql).c_str(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
      ADD_FAILURE() << (error != nullptr ? error : "?") << " in " << sql;
    }
    sqlite3_free(error);
  }

  // The first column of the first row of `sql`, as text.
  std::string query(const std::string& sql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(db_path_.c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    std::string out;
    if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      if (text != nullptr) out = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    return out;
  }

  // Another collection than the one set up: a deck gone, one changed, one added, images
  // replaced and added.
  void change_collection() {
    exec("DELETE FROM decks WHERE id = 'd1'");
    exec("UPDATE cards SET front = 'geaendert' WHERE id = 'c2'");
    exec(
        "INSERT INTO decks (id, name, description, created_at, sort_order) VALUES "
        "('d3', 'Neu', '', '2024-02-01', 2)");
    exec("INSERT INTO subject_areas VALUES ('sa3', 'Chemie', 2, '2024-02-01')");
    write_text(media_ / "sub" / "b.png", "image b, neu");
    write_text(media_ / "new.png", "new");
    fs::remove(covers_ / "c1.png");
  }

  std::string state() const {
    std::string out = database_dump(db_path_);
    for (const auto& [name, content] : folder_files(media_))
      out += "media/" + name + "=" + content + "\n";
    for (const auto& [name, content] : folder_files(covers_))
      out += "covers/" + name + "=" + content + "\n";
    out += fs::exists(media_) ? "" : "no media folder\n";
    out += fs::exists(covers_) ? "" : "no covers folder\n";
    return out;
  }

  shell::Reply call(const std::string& name, const std::string& args) {
    return harness_.call(name, args);
  }

  shell::Reply export_to(const fs::path& target, std::optional<std::string> deck_id = {}) {
    ObjectWriter writer;
    writer.text("databasePath", db_path_.string())
        .text("cardMediaPath", media_.string())
        .text("deckCoverPath", covers_.string())
        .text("targetPath", target.string());
    if (deck_id) writer.text("deckId", *deck_id);
    return call("export_korvan_learn_backup",
                writer.text("exportedAt", "2024-05-01T10:00:00.000Z").finish());
  }

  shell::Reply restore(const fs::path& source,
                       const std::string& stamp = "2026-12-14T20:48:10.123Z") {
    return call("restore_korvan_learn_backup", ObjectWriter()
                                                   .text("sourcePath", source.string())
                                                   .text("databasePath", db_path_.string())
                                                   .text("cardMediaPath", media_.string())
                                                   .text("deckCoverPath", covers_.string())
                                                   .text("safetyExportedAt", stamp)
                                                   .finish());
  }

  backup::RestoreRequest request(const fs::path& source) const {
    return {source.string(), db_path_.string(), media_.string(), covers_.string(),
            "2026-12-14T20:48:10.123Z"};
  }

  fs::path safety_path() const {
    return root_ / "korvan-learn-before-restore-2026-12-14T20-48-10-123Z.korvan";
  }

  // Staging folders and kept copies left beside the data, or in the temp folder (where none
  // may ever be).
  std::vector<fs::path> staging_roots() const {
    std::vector<fs::path> out;
    for (const auto& folder : {root_, home_.path() / "tmp"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name.find("korvan-learn-restore-") != std::string::npos ||
            name.starts_with("korvan-learn-images-before-restore-")) {
          out.push_back(entry.path());
        }
      }
    }
    return out;
  }

  korvan::testing::TempHome home_;
  // Where the user picked archives through a dialog (the home folder itself is never opened).
  fs::path picked_ = home_.path() / "Picked";
  korvan::testing::PluginHarness harness_{{}, korvan::dispatch_command};
  fs::path root_ = home_.path() / "KORVAN Dedod";
  fs::path db_path_ = root_ / "korvan-learn.db";
  fs::path media_ = root_ / "media";
  fs::path covers_ = root_ / "deck-covers";
  fs::path archive_ = picked_ / "backup.korvan";
};

TEST_F(BackupRestore, WholeCollectionRoundTrip) {
  ASSERT_TRUE(export_to(archive_).ok);
  const std::string before = state();
  change_collection();
  exec("UPDATE app_settings SET daily_goal = 12");
  const std::string changed_database = database_dump(db_path_);

  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(reply.body, R"({"deckCount":2,"noteCount":2,"cardCount":3,"reviewCount":1,)"
                        R"("mediaCount":3,"safetyBackupPath":")" +
                            safety_path().string() + "\"}");
  // The settings stay as they were before the restore; so does a cover nobody refers to not.
  std::string expected = before;
  const auto at = expected.find("i:77");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, 4, "i:12");
  const auto unreferenced = expected.find("covers/unreferenced.png=x\n");
  ASSERT_NE(unreferenced, std::string::npos);
  expected.erase(unreferenced, std::string("covers/unreferenced.png=x\n").size());
  EXPECT_EQ(state(), expected);
  EXPECT_EQ(review_summary_differences(db_path_), "");
  EXPECT_TRUE(staging_roots().empty());

  // The safety backup holds the collection the restore replaced, and restores it.
  ASSERT_TRUE(fs::exists(safety_path()));
  const fs::path safety_copy = picked_ / "safety.korvan";
  fs::copy_file(safety_path(), safety_copy);
  const auto back = restore(safety_copy, "zweiter");
  ASSERT_TRUE(back.ok) << back.body;
  EXPECT_EQ(database_dump(db_path_), changed_database);
  // Only the images that collection refers to come back.
  EXPECT_EQ(folder_files(media_),
            (std::map<std::string, std::string>{{"sub/b.png", "image b, neu"}}));
  EXPECT_TRUE(folder_files(covers_).empty());
}

TEST_F(BackupRestore, OneDeckRoundTripLeavesTheOtherDecks) {
  ASSERT_TRUE(export_to(archive_, "d1").ok);
  const fs::path d1_before = picked_ / "d1-before.korvan";
  ASSERT_TRUE(export_to(d1_before, "d1").ok);

  // d1 changes: a card gone, an image replaced; d2 changes too and must stay so.
  exec("DELETE FROM cards WHERE id = 'c1'");
  exec("UPDATE decks SET name = 'Zellen 2', subject_area_id = NULL WHERE id = 'd1'");
  exec("DELETE FROM subject_areas WHERE id = 'sa1'");
  exec("INSERT INTO subject_areas VALUES ('sa9', 'BIOLOGIE', 5, '2024-03-01')");
  exec("UPDATE cards SET back = 'neu' WHERE id = 'c2'");
  write_text(media_ / "a.png", "image a, ueberschrieben");
  write_text(media_ / "other.png", "bleibt");
  const fs::path d2_before = picked_ / "d2-before.korvan";
  ASSERT_TRUE(export_to(d2_before, "d2").ok);

  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(reply.body, R"({"deckCount":1,"noteCount":1,"cardCount":1,"reviewCount":1,)"
                        R"("mediaCount":2,"safetyBackupPath":")" +
                            safety_path().string() + "\"}");

  // Compared through the export itself: the deck as it was, the other deck as it is.
  const fs::path d1_after = picked_ / "d1-after.korvan";
  const fs::path d2_after = picked_ / "d2-after.korvan";
  ASSERT_TRUE(export_to(d1_after, "d1").ok);
  ASSERT_TRUE(export_to(d2_after, "d2").ok);
  // The area came back as the existing one of the same name (in other letter case).
  EXPECT_NE(read_text(d1_after), read_text(d1_before));
  exec("UPDATE decks SET subject_area_id = 'sa1' WHERE id = 'd1'");
  exec(
      "UPDATE subject_areas SET id = 'sa1', name = 'Biologie', sort_order = 0, "
      "created_at = '2024-01-01T00:00:00.000Z' WHERE id = 'sa9'");
  ASSERT_TRUE(export_to(d1_after, "d1").ok);
  EXPECT_EQ(read_text(d1_after), read_text(d1_before));
  EXPECT_EQ(read_text(d2_after), read_text(d2_before));
  EXPECT_EQ(review_summary_differences(db_path_), "");
  EXPECT_EQ(read_text(media_ / "a.png"), "image a");
  EXPECT_EQ(read_text(media_ / "other.png"), "bleibt");
}

// Each case fails one step after the staging; database and folders stay as they were, the
// safety backup stays, the staging folder goes.
TEST_F(BackupRestore, InjectedFailuresChangeNothing) {
  auto fixture = BackupFixture::sample();
  fixture.images["media/a.png"] = "image a from the archive";
  fixture.write(archive_);
  // A restore whose one step fails with `text`.
  const auto fail = [](backup::RestoreFaults::Fault backup::RestoreFaults::*step,
                       std::string text) {
    backup::RestoreFaults faults;
    faults.*step = [text] { return std::optional<std::string>(text); };
    return faults;
  };
  struct Case {
    std::string label;
    backup::RestoreFaults faults;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"database write",
       fail(&backup::RestoreFaults::write,
            "Karte c1 konnte nicht wiederhergestellt werden: disk I/O error"),
       "Karte c1 konnte nicht wiederhergestellt werden: disk I/O error"},
      {"apply",
       fail(&backup::RestoreFaults::apply,
            "Datei konnte nicht kopiert werden (x): No space left on device"),
       "Restore-Dateien konnten nicht aktiviert werden: Datei konnte nicht kopiert werden (x): No "
       "space left on device"},
      {"commit", fail(&backup::RestoreFaults::commit, "disk I/O error"),
       "Restore-Datenbank konnte nicht abgeschlossen werden: disk I/O error"},
  };
  for (const auto& c : cases) {
    const std::string before = state();
    auto result = backup::restore_backup(request(archive_), c.faults);
    ASSERT_FALSE(result) << c.label;
    EXPECT_EQ(result.error().text, c.expected) << c.label;
    EXPECT_EQ(state(), before) << c.label;
    EXPECT_TRUE(fs::exists(safety_path())) << c.label;
    EXPECT_TRUE(staging_roots().empty()) << c.label;
    fs::remove(safety_path());
  }
}

// Past a few dozen rows the records go in by many rows per INSERT; the collection comes back
// the same.
// The fault guarded against: data.json was written pretty and capped at 256 MiB, so a large
// collection could neither be exported nor restored (its safety backup failed). Here the
// reviews' logs take data.json past that; reading them back also crosses the reader's window
// many times over, in both of the restore's passes.
TEST_F(BackupRestore, ADataDocumentPastTheOldCeilingRoundTrips) {
  constexpr std::uint64_t kOldCeiling = 256ULL * 1024 * 1024;
  // 1,100 reviews with a log of 256 KiB each, every one a different text.
  exec(
      "INSERT INTO reviews SELECT 'big' || x, 'c' || (1 + x % 3), 1 + x % 4, "
      "'2024-03-' || (10 + x % 9), '2024-04-01', 0, 2, "
      "'{\"n\":' || x || ',\"pad\":\"' || replace(hex(zeroblob(131072)), '0', 'a') || '\"}' "
      "FROM (WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 1099) "
      "SELECT x FROM n)");
  const auto digest = [&] {
    return query(
        "SELECT count(*) || ' ' || total(length(log_json)) || ' ' || "
        "group_concat(id || rating || card_id || substr(log_json, 1, 12), ',') "
        "FROM (SELECT * FROM reviews ORDER BY id)");
  };
  const std::string before = digest();
  const std::string summaries = query(
      "SELECT group_concat(card_id || review_count || latest_review_id, ',') "
      "FROM (SELECT * FROM card_review_summary ORDER BY card_id)");
  ASSERT_TRUE(export_to(archive_).ok);
  {
    auto archive = backup::screen_archive(archive_.string());
    ASSERT_TRUE(archive) << archive.error().text;
    EXPECT_GT(archive.value().entries.at("data.json").size, kOldCeiling);
  }
  exec("DELETE FROM reviews WHERE id LIKE 'big%'");  // a small safety backup

  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_NE(reply.body.find("\"reviewCount\":1101"), std::string::npos) << reply.body;
  EXPECT_EQ(digest(), before);
  EXPECT_EQ(query("SELECT group_concat(card_id || review_count || latest_review_id, ',') "
                  "FROM (SELECT * FROM card_review_summary ORDER BY card_id)"),
            summaries);
}

TEST_F(BackupRestore, ManyRecordsRoundTrip) {
  const std::string numbers =
      "(WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 199) "
      "SELECT x FROM n)";
  exec(
      "INSERT INTO card_notes SELECT 'bn' || x, 'd1', 'basic', '{\"i\":' || x || '}', "
      "'2024-03-01', '2024-03-02' FROM " +
      numbers);
  exec(
      "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key) "
      "SELECT 'bc' || x, 'd1', 'Frage ' || x, 'Antwort', '2024-03-01', 'bn' || x, 'basic' FROM " +
      numbers);
  exec(
      "INSERT INTO reviews SELECT 'br' || x, 'bc' || x, 3, '2024-03-02', '2024-03-09', 0, 2, "
      "'{}' FROM " +
      numbers);
  // More reviews per card: one at the same instant (the greater id is the latest), one older,
  // every rating among them.
  exec(
      "INSERT INTO reviews SELECT 'bq' || x, 'bc' || x, 1 + x % 4, '2024-03-02', '2024-03-09', "
      "0, 2, '{}' FROM " +
      numbers);
  exec(
      "INSERT INTO reviews SELECT 'bp' || x, 'bc' || x, 1 + x % 3, '2024-03-01', '2024-03-09', "
      "0, 2, '{}' FROM " +
      numbers);
  ASSERT_TRUE(export_to(archive_).ok);
  const std::string before = state();
  change_collection();
  exec("DELETE FROM card_notes WHERE id LIKE 'bn%'");

  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  std::string expected = before;
  expected.erase(expected.find("covers/unreferenced.png=x\n"),
                 std::string("covers/unreferenced.png=x\n").size());
  // The summaries the restore built in one pass are those the trigger kept review by review.
  EXPECT_EQ(state(), expected);
  // The trigger is back.
  exec("INSERT INTO reviews VALUES ('bz', 'bc7', 1, '2024-04-01', '2024-04-02', 2, 2, '{}')");
  EXPECT_EQ(review_summary_differences(db_path_), "");
}

// The restore reads the notes, cards and reviews again as it writes them, while a card needs its
// note and a review its card: a data.json that names its lists in another order (here the
// reverse, each list longer than a batch) restores the same collection.
TEST_F(BackupRestore, ListsInAnyOrderRestoreTheSameCollection) {
  const auto fixture = BackupFixture::large();
  fixture.write(archive_);
  const auto usual = restore(archive_);
  ASSERT_TRUE(usual.ok) << usual.body;
  const std::string expected = database_dump(db_path_);
  fs::remove(safety_path());

  auto entries = fixture.entries();
  ASSERT_EQ(entries[1].name, "data.json");
  const auto data = nlohmann::ordered_json::parse(entries[1].data);
  nlohmann::ordered_json reversed = nlohmann::ordered_json::object();
  std::vector<std::string> keys;
  for (const auto& list : data.items()) keys.push_back(list.key());
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) reversed[*key] = data[*key];
  ASSERT_EQ(reversed.begin().key(), "noteMedia");
  entries[1] = {"data.json", reversed.dump()};
  korvan::testing::write_zip(archive_, entries);
  change_collection();

  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(reply.body, usual.body);
  EXPECT_EQ(database_dump(db_path_), expected);
  EXPECT_EQ(review_summary_differences(db_path_), "");
}

// A record that fails inside a many-row INSERT is named as if every record went in alone.
TEST_F(BackupRestore, AFailingRecordAmongManyIsNamed) {
  for (const std::size_t failing : {1u, 64u, 127u, 150u}) {
    auto fixture = BackupFixture::sample_deck();
    const std::string t = "2024-01-01T00:00:00.000Z";
    for (int i = 0; i < 150; ++i) {
      fixture.data.cards.push_back({"x" + std::to_string(i), "d1", "F", "B", t, std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, "basic"});
    }
    fixture.data.cards[failing].id = "c2";  // a card of deck d2 in the database
    fixture.write(archive_);
    const std::string before = state();
    const auto reply = restore(archive_);
    ASSERT_FALSE(reply.ok) << failing;
    EXPECT_EQ(reply.body,
              "Karte c2 konnte nicht wiederhergestellt werden: UNIQUE constraint failed: cards.id")
        << failing;
    EXPECT_EQ(state(), before) << failing;
    fs::remove(safety_path());
  }
}

// When the images cannot be put back, the staging folder holds the only copy of them: it stays,
// and the answer says where it and the safety backup are.
TEST_F(BackupRestore, AFailedImageRollbackKeepsTheSnapshots) {
  BackupFixture::sample().write(archive_);
  const auto media_before = folder_files(media_);
  const std::string database_before = database_dump(db_path_);
  backup::RestoreFaults faults;
  faults.commit = [] { return std::optional<std::string>("database is locked"); };
  faults.rollback = [] {
    return std::optional<std::string>("Ordner konnte nicht erstellt werden: Read-only file system");
  };
  auto result = backup::restore_backup(request(archive_), faults);
  ASSERT_FALSE(result);
  const auto roots = staging_roots();
  ASSERT_EQ(roots.size(), 1u);
  // Beside the data under a name no start-up cleanup takes for a leftover.
  EXPECT_EQ(roots[0].parent_path(), root_);
  EXPECT_TRUE(roots[0].filename().string().starts_with("korvan-learn-images-before-restore-"));
  EXPECT_EQ(result.error().text,
            "Restore-Datenbank konnte nicht abgeschlossen werden: database is locked. "
            "Dateisystem-Rollback ist ebenfalls fehlgeschlagen: Ordner konnte nicht erstellt "
            "werden: Read-only file system. Die Bilddateien von vor dem Restore liegen in " +
                roots[0].string() + ", das Sicherheitsbackup unter " + safety_path().string() +
                ".");
  EXPECT_EQ(folder_files(roots[0] / "current-media"), media_before);
  EXPECT_EQ(database_dump(db_path_), database_before);
}

TEST_F(BackupRestore, ARecordThatCannotBeWrittenChangesNothing) {
  // A deck backup whose card id belongs to another deck of the database.
  auto fixture = BackupFixture::sample_deck();
  fixture.data.decks[0].id = "d9";
  fixture.data.notes[0].deck_id = "d9";
  fixture.data.cards[0].deck_id = "d9";
  fixture.data.cards[0].id = "c2";
  fixture.data.reviews[0].card_id = "c2";
  fixture.data.card_media[0].card_id = "c2";
  fixture.write(archive_);
  const std::string before = state();
  const auto reply = restore(archive_);
  ASSERT_FALSE(reply.ok);
  EXPECT_EQ(reply.body,
            "Kartennotiz n1 konnte nicht wiederhergestellt werden: UNIQUE constraint "
            "failed: card_notes.id");
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(fs::exists(safety_path()));
  EXPECT_TRUE(staging_roots().empty());
}

// A review that cannot be written fails after the restore set the summary trigger aside: the
// rollback brings it back with everything else.
TEST_F(BackupRestore, AReviewThatCannotBeWrittenKeepsTheSummaryTrigger) {
  exec("INSERT INTO reviews VALUES ('r2', 'c2', 1, '2024-01-03', '2024-01-09', 0, 2, '{}')");
  auto fixture = BackupFixture::sample_deck();
  fixture.data.reviews[0].id = "r2";  // a review of deck d2 in the database
  fixture.write(archive_);
  const std::string before = state();
  const auto reply = restore(archive_);
  ASSERT_FALSE(reply.ok);
  EXPECT_EQ(reply.body,
            "Wiederholung r2 konnte nicht wiederhergestellt werden: UNIQUE constraint failed: "
            "reviews.id");
  EXPECT_EQ(state(), before);
  exec("INSERT INTO reviews VALUES ('r3', 'c2', 4, '2024-01-04', '2024-01-09', 0, 2, '{}')");
  EXPECT_EQ(review_summary_differences(db_path_), "");
}

// Archives the validation passes but whose images do not read: refused while staging, before
// anything changed. An image that inflates past its declared size is cut off there.
TEST_F(BackupRestore, ImagesThatDoNotReadAreRefusedWhileStaging) {
  struct Case {
    std::string label;
    std::function<void(std::vector<korvan::testing::ZipEntry>&)> change;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"image bomb",
       [](auto& entries) {
         entries[2].data = std::string(32 * 1024 * 1024, 'a');
         entries[2].declared_size = 7;
       },
       "Restore-Datei konnte nicht geschrieben werden: Eintrag deck-covers/c1.png ist groesser "
       "als angegeben"},
      {"image with a wrong checksum", [](auto& entries) { entries[3].crc = 1; },
       "Restore-Datei konnte nicht geschrieben werden: CRC error"},
  };
  for (const auto& c : cases) {
    auto entries = BackupFixture::sample().entries();
    c.change(entries);
    korvan::testing::write_zip(archive_, entries);
    const std::string before = state();
    const auto reply = restore(archive_);
    ASSERT_FALSE(reply.ok) << c.label;
    EXPECT_EQ(reply.body, c.expected) << c.label;
    EXPECT_EQ(state(), before) << c.label;
    EXPECT_TRUE(staging_roots().empty()) << c.label;
  }
}

TEST_F(BackupRestore, RefusedBeforeAnythingIsWritten) {
  auto fixture = BackupFixture::sample();
  fixture.format = "zip";
  fixture.write(archive_);
  std::string before = state();
  auto reply = restore(archive_);
  EXPECT_EQ(reply.body, "Die Datei ist kein KORVAN Dedod-Backup.");
  EXPECT_EQ(state(), before);
  EXPECT_FALSE(fs::exists(safety_path()));

  BackupFixture::sample().write(archive_);
  exec("UPDATE decks SET cover_path = NULL");
  before = state();
  // The default database, which the page may name at any time, is missing.
  const auto missing = korvan::access::default_layout(harness_.app().folders()).database;
  reply = call("restore_korvan_learn_backup", ObjectWriter()
                                                  .text("sourcePath", archive_.string())
                                                  .text("databasePath", missing.string())
                                                  .text("cardMediaPath", media_.string())
                                                  .text("deckCoverPath", covers_.string())
                                                  .text("safetyExportedAt", "t")
                                                  .finish());
  EXPECT_EQ(reply.body,
            "Automatisches Sicherheitsbackup konnte nicht erstellt werden: Datenbankdatei wurde "
            "nicht gefunden: " +
                missing.string());

  EXPECT_TRUE(staging_roots().empty());  // the staging that had begun meanwhile is gone

  fs::remove_all(covers_);
  write_text(covers_, "a file");
  reply = restore(archive_);
  EXPECT_EQ(reply.body,
            "Erwarteter Datenordner ist keine Verzeichnisstruktur: " + covers_.string());
  EXPECT_TRUE(staging_roots().empty());
  fs::remove(covers_);
  fs::create_directories(covers_);
  write_text(covers_ / "unreferenced.png", "x");
  write_text(covers_ / "c1.png", "cover 1");
  EXPECT_EQ(state(), before);
}

// Guards: a restore writing a stored path in a form the reader takes but the page resolves
// elsewhere: with backslashes (a name character to the file system) or without its folder (a
// cover "korvan-learn.db" names the database, which removing the deck would delete). The rows
// take the form every writer uses, naming where the file was restored.
TEST_F(BackupRestore, StoredPathsAreWrittenInTheProgramsOwnForm) {
  auto fixture = BackupFixture::sample();
  fixture.data.card_media[0].relative_path = "media\\a.png";
  fixture.data.note_media[0].relative_path = "b.png";
  fixture.data.decks[0].cover_path = "korvan-learn.db";
  fixture.images.erase("deck-covers/c1.png");
  fixture.images["deck-covers/korvan-learn.db"] = "cover 1";
  fixture.write(archive_);
  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(query("SELECT relative_path FROM card_media WHERE id = 'cm1'"), "media/a.png");
  EXPECT_EQ(query("SELECT relative_path FROM note_media WHERE id = 'nm1'"), "media/b.png");
  EXPECT_EQ(query("SELECT cover_path FROM decks WHERE id = 'd1'"), "deck-covers/korvan-learn.db");
  EXPECT_EQ(read_text(media_ / "a.png"), "image a");
  EXPECT_EQ(read_text(covers_ / "korvan-learn.db"), "cover 1");
}

TEST_F(BackupRestore, WholeCollectionWithoutImagesEmptiesBothFolders) {
  BackupFixture fixture;  // nothing at all
  fixture.write(archive_);
  const auto reply = restore(archive_);
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_TRUE(fs::is_directory(media_));
  EXPECT_TRUE(fs::is_directory(covers_));
  EXPECT_TRUE(folder_files(media_).empty());
  EXPECT_TRUE(folder_files(covers_).empty());
  EXPECT_EQ(database_dump(db_path_),
            "[subject_areas]\n[decks]\n[card_notes]\n[cards]\n[reviews]\n[card_review_summary]\n"
            "[card_media]\n[note_media]\n[app_settings]\n"
            "i:1 | i:77 | f:0.900000 | t:de | t:dark | i:0 | \n");
}

// Empty live folders (a restore into a new collection) are replaced by the staged ones whole;
// they keep their permissions, and a failure leaves them empty again.
TEST_F(BackupRestore, EmptyFoldersTakeTheStagedImages) {
  BackupFixture::sample().write(archive_);
  exec("DELETE FROM card_media; DELETE FROM note_media; UPDATE decks SET cover_path = NULL");
  const auto empty_folders = [&] {
    fs::remove_all(media_);
    fs::remove_all(covers_);
    fs::create_directories(media_);
    fs::create_directories(covers_);
    fs::permissions(media_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  };
  empty_folders();
  const std::string database_before = database_dump(db_path_);
  backup::RestoreFaults faults;
  faults.commit = [] { return std::optional<std::string>("database is locked"); };
  const auto failed = backup::restore_backup(request(archive_), faults);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text,
            "Restore-Datenbank konnte nicht abgeschlossen werden: database is locked");
  EXPECT_EQ(database_dump(db_path_), database_before);
  EXPECT_TRUE(fs::is_directory(media_));
  EXPECT_TRUE(folder_files(media_).empty());
  EXPECT_TRUE(folder_files(covers_).empty());
  fs::remove(safety_path());

  empty_folders();
  const auto restored = backup::restore_backup(request(archive_));
  ASSERT_TRUE(restored) << restored.error().text;
  EXPECT_EQ(folder_files(media_),
            (std::map<std::string, std::string>{{"a.png", "image a"}, {"b.png", "image b"}}));
  EXPECT_EQ(folder_files(covers_), (std::map<std::string, std::string>{{"c1.png", "cover 1"}}));
  EXPECT_EQ(fs::status(media_).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_TRUE(staging_roots().empty());
}

// Staging stopped (the restore failed on the other side) leaves nothing staged.
TEST_F(BackupRestore, AStoppedStagingLeavesNothing) {
  const auto fixture = BackupFixture::sample();
  fixture.write(archive_);
  std::stop_source stop;
  stop.request_stop();
  const auto staged = backup::prepare_restore_files(
      archive_.string(), fixture.data, media_.string(), covers_.string(), stop.get_token());
  EXPECT_FALSE(staged);
  EXPECT_TRUE(staging_roots().empty());
}

TEST_F(BackupRestore, AFolderThatDidNotExistIsGoneAgainAfterARollback) {
  BackupFixture::sample().write(archive_);
  fs::remove_all(covers_);
  backup::RestoreFaults faults;
  faults.apply = [] { return std::optional<std::string>("kaputt"); };
  auto result = backup::restore_backup(request(archive_), faults);
  ASSERT_FALSE(result);
  EXPECT_FALSE(fs::exists(covers_));
  EXPECT_EQ(read_text(media_ / "a.png"), "image a");
}

TEST(SafetyBackupPath, StampAndFolder) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/data/korvan-learn.db", "2026-12-14T20:48:10.123Z",
       "/data/korvan-learn-before-restore-2026-12-14T20-48-10-123Z.korvan"},
      {"/data/korvan-learn.db", "", "/data/korvan-learn-before-restore-.korvan"},
      {"/data/korvan-learn.db", "aZ09:.+ä€", "/data/korvan-learn-before-restore-aZ09-----.korvan"},
      {"korvan-learn.db", "t", "korvan-learn-before-restore-t.korvan"},
  };
  for (const auto& [database, stamp, expected] : cases) {
    auto path = backup::safety_backup_path(database, stamp);
    ASSERT_TRUE(path) << database;
    EXPECT_EQ(path.value(), expected);
  }
  for (const std::string database : {"", "/"}) {
    auto path = backup::safety_backup_path(database, "t");
    ASSERT_FALSE(path) << database;
    EXPECT_EQ(path.error().text, "Datenbankpfad besitzt keinen Zielordner.");
  }
}

}  // namespace

namespace {

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A damaged or incomplete collection, whose safety backup cannot be written, does not block
// the rescue from a good backup: it is kept beside the data as it was, in a folder named with
// the restore's time, and the backup restores. The fault guarded against: the restore refused
// ("Automatisches Sicherheitsbackup konnte nicht erstellt werden"), and the learner had no way
// back to their data.
TEST_F(BackupRestore, ADamagedCollectionIsKeptAndTheBackupRestores) {
  ASSERT_TRUE(export_to(archive_).ok);
  struct Case {
    std::string name;
    std::function<void()> damage;
    bool safety_backup;  // whether a safety backup could still be written
  };
  const std::vector<Case> cases = {
      {"garbage", [&] { write_text(db_path_, std::string(9000, 'g')); }, false},
      {"truncated", [&] { fs::resize_file(db_path_, 4096); }, false},
      {"missing image", [&] { fs::remove(media_ / "sub" / "b.png"); }, false},
      {"read-only",
       [&] { fs::permissions(db_path_, fs::perms::owner_write, fs::perm_options::remove); }, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    const std::string damaged_database = file_bytes(db_path_);
    const auto damaged_media = folder_files(media_);
    const std::string stamp = "2026-12-1" + std::to_string(round++) + "T08:00:00Z";
    const fs::path kept = root_ / ("korvan-learn-damaged-" + stamp.substr(0, 13) + "-00-00Z");

    // The chosen storage folder stays in force with its damaged file: the check names the
    // damage there, and the restore command takes the folder's paths.
    const auto checked =
        call("check_collection", ObjectWriter().text("databasePath", db_path_.string()).finish());
    ASSERT_TRUE(checked.ok) << checked.body;
    EXPECT_EQ(checked.body.find(R"("problem":null)") == std::string::npos,
              c.name != "missing image")
        << checked.body;
    const auto reply = restore(archive_, stamp);
    ASSERT_TRUE(reply.ok) << reply.body;
    EXPECT_NE(reply.body.find(R"("keptCollectionPath":")" + kept.string()), std::string::npos)
        << reply.body;
    EXPECT_EQ(reply.body.find(R"("safetyBackupPath":"")") == std::string::npos, c.safety_backup)
        << reply.body;

    // The collection is the backup's again; the export of it is the archive, byte for byte.
    const fs::path after = picked_ / ("after-" + std::to_string(round) + ".korvan");
    ASSERT_TRUE(export_to(after).ok);
    EXPECT_EQ(read_text(after), read_text(archive_));
    EXPECT_TRUE(staging_roots().empty());

    // The damaged collection beside it, as it was.
    if (c.name == "missing image") {
      EXPECT_EQ(database_dump(kept / "korvan-learn.db").empty(), false);
    } else {
      EXPECT_EQ(file_bytes(kept / "korvan-learn.db"), damaged_database);
    }
    EXPECT_EQ(folder_files(kept / "media"), damaged_media);
    fs::permissions(db_path_, fs::perms::owner_write, fs::perm_options::add);
  }
}

// A restore that fails after the damaged file was set aside puts it back: the learner is left
// the file to rescue, not an empty collection.
TEST_F(BackupRestore, AFailedRestorePutsTheDamagedFileBack) {
  BackupFixture::sample().write(archive_);
  write_text(db_path_, std::string(9000, 'g'));
  backup::RestoreFaults faults;
  faults.commit = [] { return std::optional<std::string>("disk I/O error"); };
  auto result = backup::restore_backup(request(archive_), faults);
  ASSERT_FALSE(result);
  EXPECT_EQ(file_bytes(db_path_), std::string(9000, 'g'));
  EXPECT_FALSE(fs::exists(root_ / "korvan-learn-damaged-2026-12-14T20-48-10-123Z"));
}

// A restore killed (SIGKILL) at random moments must leave a collection that opens and equals
// either the one before the restore or the one after it: every row, and every image file the
// rows refer to. Each kill point runs the restore in a forked child over a fresh copy of the
// same collection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "backup/export.h"
#include "backup/restore.h"
#include "support/collection_state.h"
#include "support/killed_child.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace backup = korvan::backup;
using Clock = std::chrono::steady_clock;

constexpr int kKillPoints = 24;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Db open_database(const fs::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return nullptr;
  return db;
}

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    ADD_FAILURE() << (error != nullptr ? error : "?") << " in " << sql.substr(0, 200);
  }
  sqlite3_free(error);
}

// A collection of `cards` cards in 10 decks, every tenth card with an image. Cards and images
// below `shared` have the same ids, names and content in every collection made with the same
// `shared`; the rest carry `tag`.
void make_collection(const fs::path& root, const std::string& tag, int cards, int shared) {
  fs::create_directories(root / "media");
  fs::create_directories(root / "deck-covers");
  korvan::testing::create_schema(root / "korvan-learn.db");
  Db db = open_database(root / "korvan-learn.db");
  ASSERT_NE(db, nullptr);
  exec(db.get(), "PRAGMA foreign_keys = ON; BEGIN");
  for (int d = 0; d < 10; ++d) {
    const std::string id = "deck-" + std::to_string(d);
    // Covers differ between the collections, and so do their names: the image store names
    // every file it writes anew.
    const std::string cover_name = tag + "-" + id + ".png";
    exec(db.get(),
         "INSERT INTO decks (id, name, description, created_at, sort_order, cover_path) "
         "VALUES ('" +
             id + "', 'Stapel " + tag + "', '', '2024', " + std::to_string(d) + ", 'deck-covers/" +
             cover_name + "')");
    std::FILE* cover = std::fopen((root / "deck-covers" / cover_name).c_str(), "wb");
    std::fputs(("cover " + tag + id).c_str(), cover);
    std::fclose(cover);
  }
  for (int i = 0; i < cards; ++i) {
    const std::string id = i < shared ? std::to_string(i) : tag + std::to_string(i);
    const std::string deck = "deck-" + std::to_string(i % 10);
    exec(db.get(), "INSERT INTO card_notes VALUES ('n" + id + "', '" + deck +
                       "', 'basic', '{}', '2024', '2024'); "
                       "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, "
                       "template_key) VALUES ('c" +
                       id + "', '" + deck + "', 'Frage " + tag + "', 'Antwort', '2024', 'n" + id +
                       "', 'basic'); "
                       "INSERT INTO reviews VALUES ('r" +
                       id + "', 'c" + id + "', 3, '2024', '2024', 0, 2, '{}')");
    if (i % 10 == 0) {
      exec(db.get(), "INSERT INTO card_media VALUES ('m" + id + "', 'c" + id +
                         "', 'front', 'media/" + id + ".png', 'image/png', 'a.png', 0)");
      const std::string bytes = id + std::string(20 * 1024, 'x');
      std::FILE* image = std::fopen((root / "media" / (id + ".png")).c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), image);
      std::fclose(image);
    }
  }
  exec(db.get(), "COMMIT");
}

// The collection as it opens now: integrity checked (which also rolls back what a killed
// writer left in the journal), every row, and every image the rows name.
std::string opened_state(const fs::path& root) {
  {
    Db db = open_database(root / "korvan-learn.db");
    if (!db) return "<does not open>";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK) {
      return std::string("<does not open: ") + sqlite3_errmsg(db.get()) + ">";
    }
    std::string verdict = sqlite3_step(raw) == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))
                              : "<no answer>";
    sqlite3_finalize(raw);
    if (verdict != "ok") return "<damaged: " + verdict + ">";
  }
  std::string out = korvan::testing::database_dump(root / "korvan-learn.db");
  for (const auto& [path, content] : korvan::testing::referenced_images(
           root / "korvan-learn.db", root / "media", root / "deck-covers")) {
    out += path + "=" + content + "\n";
  }
  return out;
}

// The first line where two states part, for the failure message.
std::string first_difference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t line = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return a.substr(line, 120) + " ≠ " + b.substr(line, 120);
}

void copy_collection(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive);
}

// Runs the restore in a child; kills it after `delay` unless it ended first. True when it ran
// to its end on its own.
bool restore_in_child(const fs::path& root, const fs::path& archive,
                      std::chrono::microseconds delay) {
  return korvan::testing::run_in_child_killed_after(
      [&] {
        return backup::restore_backup({archive.string(), (root / "korvan-learn.db").string(),
                                       (root / "media").string(), (root / "deck-covers").string(),
                                       "kill-test"})
            .ok();
      },
      delay);
}

TEST(BackupRestoreKilled, LeavesTheCollectionBeforeOrAfter) {
  korvan::testing::TempHome home;
  const fs::path pristine = home.path() / "pristine" / "KORVAN Dedod";
  const fs::path source = home.path() / "source" / "KORVAN Dedod";
  const fs::path live = home.path() / "live" / "KORVAN Dedod";
  const fs::path archive = home.path() / "after.korvan";
  make_collection(pristine, "before", 3000, 1500);
  make_collection(source, "after", 3000, 1500);
  ASSERT_TRUE(backup::export_backup((source / "korvan-learn.db").string(),
                                    (source / "media").string(), (source / "deck-covers").string(),
                                    archive.string(), std::nullopt, "2024-05-01"));

  const std::string before = opened_state(pristine);
  copy_collection(pristine, live);
  const auto start = Clock::now();
  ASSERT_TRUE(restore_in_child(live, archive, std::chrono::seconds(60)));
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const std::string after = opened_state(live);
  ASSERT_NE(before, after);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::int64_t> moment(0, duration.count() * 11 / 10);
  int found_before = 0;
  int found_after = 0;
  for (int point = 0; point < kKillPoints; ++point) {
    copy_collection(pristine, live);
    const std::chrono::microseconds delay(moment(random));
    restore_in_child(live, archive, delay);
    const std::string state = opened_state(live);
    if (state == before) {
      ++found_before;
    } else if (state == after) {
      ++found_after;
    } else {
      ADD_FAILURE() << "killed after " << delay.count() << " µs of " << duration.count()
                    << " µs: the collection is neither before nor after the restore"
                    << "\n  against before: " << first_difference(state, before)
                    << "\n  against after: " << first_difference(state, after);
    }
  }
  std::printf("restore of %lld µs killed %d times: %d before, %d after\n",
              static_cast<long long>(duration.count()), kKillPoints, found_before, found_after);
}

}  // namespace

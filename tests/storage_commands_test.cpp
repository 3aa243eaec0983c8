// The storage commands against real folders and SQLite files in a temporary directory.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "access/storage_layout.h"
#include "dispatcher.h"
#include "shell/sqlite_handle.h"
#include "storage/external_path.h"
#include "storage/migrate.h"
#include "storage/restore.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"
#include "work_files.h"

namespace {

namespace fs = std::filesystem;
using korvan::Result;
using korvan::testing::read_text;
using korvan::testing::write_text;
namespace storage = korvan::storage;

// "" for success, else the answer's text.
std::string text_of(const Result<void>& result) { return result ? "" : result.error().text; }

shell::SqliteDatabase open_database(const fs::path& path) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  shell::SqliteDatabase db(raw);
  sqlite3_busy_timeout(raw, 5000);
  return db;
}

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message ? message : "";
  sqlite3_free(message);
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << text;
}

std::string single_text(const fs::path& database, const std::string& sql) {
  auto db = open_database(database);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    return std::string("prepare failed: ") + sqlite3_errmsg(db.get());
  }
  shell::SqliteStatement statement(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return std::string("no row: ") + sqlite3_errmsg(db.get());
  const auto* value = sqlite3_column_text(raw, 0);
  return value ? reinterpret_cast<const char*>(value) : "NULL";
}

std::string deck_names(const fs::path& database) {
  return single_text(database,
                     "SELECT group_concat(name, ',') FROM (SELECT name FROM decks "
                     "ORDER BY name)");
}

// A database of the program's schema holding the decks named.
void make_database(const fs::path& path, const std::vector<std::string>& decks) {
  fs::create_directories(path.parent_path());
  korvan::testing::create_schema(path);
  auto db = open_database(path);
  for (const auto& name : decks) {
    exec(db.get(), "INSERT INTO decks (id, name, created_at) VALUES ('" + name + "', '" + name +
                       "', '2026-01-01T00:00:00.000Z')");
  }
}

// A storage location: database and both image folders in `root`.
struct Location {
  fs::path database;
  fs::path media;
  fs::path covers;

  explicit Location(const fs::path& root)
      : database(root / "korvan-learn.db"), media(root / "media"), covers(root / "deck-covers") {}
};

class StorageCommands : public ::testing::Test {
 protected:
  // The current location, with a database, two card images (one in a sub-folder) and a cover.
  Location make_source(const std::string& name = "source") {
    Location location(home_.path() / name);
    make_database(location.database, {"alpha", "beta"});
    write_text(location.media / "a.png", "image a");
    write_text(location.media / "nested" / "b.png", "image b");
    write_text(location.covers / "c.webp", "cover c");
    return location;
  }

  Result<void> migrate(const Location& source, const fs::path& root) {
    return storage::migrate_storage_files(source.database.string(), source.media.string(),
                                          source.covers.string(), root.string());
  }

  Result<void> restore(const Location& source, const Location& target) {
    return storage::restore_storage_files(source.database.string(), source.media.string(),
                                          source.covers.string(), target.database.string(),
                                          target.media.string(), target.covers.string());
  }

  korvan::testing::TempHome home_;
};

// Guards: a lost image or sub-folder, a database copied half or not at all, a changed source,
// and names that a URI-style open or a shell quoting would mangle.
TEST_F(StorageCommands, MoveCopiesDatabaseAndImagesIntoTheNewRoot) {
  for (const std::string chosen : {"plain", "Datei?#%20 & ä ö ü 漢字"}) {
    SCOPED_TRACE(chosen);
    const auto source = make_source("src " + chosen);
    const auto root = home_.path() / chosen / "KORVAN Dedod";
    ASSERT_EQ(text_of(migrate(source, root)), "");

    const Location moved(root);
    EXPECT_EQ(deck_names(moved.database), "alpha,beta");
    EXPECT_EQ(single_text(moved.database, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(read_text(moved.media / "a.png"), "image a");
    EXPECT_EQ(read_text(moved.media / "nested" / "b.png"), "image b");
    EXPECT_EQ(read_text(moved.covers / "c.webp"), "cover c");
    EXPECT_FALSE(fs::exists(root / "korvan-learn.db-wal"));
    EXPECT_FALSE(fs::exists(root / "korvan-learn.db-journal"));
    EXPECT_EQ(deck_names(source.database), "alpha,beta");
    EXPECT_EQ(read_text(source.media / "a.png"), "image a");
  }
}

// Guards: a missing image folder failing the move (a new collection has none yet).
TEST_F(StorageCommands, MoveWithoutMediaFolderCreatesAnEmptyOne) {
  auto source = make_source();
  fs::remove_all(source.media);
  const auto root = home_.path() / "target" / "KORVAN Dedod";
  ASSERT_EQ(text_of(migrate(source, root)), "");
  EXPECT_TRUE(fs::is_directory(root / "media"));
  EXPECT_TRUE(fs::is_empty(root / "media"));
}

struct RefusedMove {
  const char* name;
  // Spoils the source (or the target's place); answers the text expected.
  std::function<std::string(Location& source, const fs::path& home, fs::path& root)> prepare;
  bool root_existed = false;
};

// Every refused move answers its text and leaves no new root behind (or the existing one as
// it was), and the source as it was.
TEST_F(StorageCommands, RefusedMovesAnswerTheirTextAndLeaveNothingBehind) {
  const std::vector<RefusedMove> cases = {
      {"missing source database",
       [](Location& source, const fs::path&, fs::path&) {
         fs::remove(source.database);
         return "Quelldatenbank wurde nicht gefunden: " + source.database.string();
       }},
      {"target root exists",
       [](Location&, const fs::path&, fs::path& root) {
         write_text(root / "keep.txt", "mine");
         return "Der Zielordner existiert bereits: " + root.string();
       },
       true},
      {"target root cannot be created",
       [](Location&, const fs::path& home, fs::path& root) {
         write_text(home / "a-file", "x");
         root = home / "a-file" / "KORVAN Dedod";
         return std::string(
             "KORVAN Dedod-Zielordner konnte nicht erstellt werden: Not a directory");
       }},
      {"source is no database",
       [](Location& source, const fs::path&, fs::path&) {
         fs::remove(source.database);
         write_text(source.database, std::string(4096, 'x'));
         return std::string("Datenbank konnte nicht kopiert werden: file is not a database");
       }},
      // Only a folder that is not there counts as empty; these must not pass for one.
      {"media folder behind a link loop",
       [](Location& source, const fs::path&, fs::path&) {
         fs::remove_all(source.media);
         fs::create_symlink(source.media, source.media);
         return std::string(
             "Quellordner konnte nicht gelesen werden: Too many levels of symbolic links");
       }},
      {"media is a file",
       [](Location& source, const fs::path&, fs::path&) {
         fs::remove_all(source.media);
         write_text(source.media, "no folder");
         return std::string("Quellordner konnte nicht gelesen werden: Not a directory");
       }},
      {"covers below a file",
       [](Location& source, const fs::path&, fs::path&) {
         fs::remove_all(source.covers);
         write_text(source.covers, "no folder");
         source.covers /= "inner";
         return std::string("Quellordner konnte nicht gelesen werden: Not a directory");
       }},
      // A root inside an image folder would be copied into itself.
      {"target inside the media folder",
       [](Location& source, const fs::path&, fs::path& root) {
         root = source.media / "KORVAN Dedod";
         return "Der Zielordner liegt innerhalb des Quellordners: " + root.string();
       }},
      {"target reached through a link in the covers",
       [](Location& source, const fs::path& home, fs::path& root) {
         fs::create_directories(home / "chosen");
         fs::create_directory_symlink(home / "chosen", source.covers / "link");
         root = home / "chosen" / "KORVAN Dedod";
         return "Der Zielordner liegt innerhalb des Quellordners: " +
                (source.covers / "link" / "KORVAN Dedod").string();
       }},
      {"a link loop in the media",
       [](Location& source, const fs::path&, fs::path&) {
         fs::create_directory_symlink(source.media, source.media / "nested" / "up");
         return "Der Quellordner enthaelt eine Verknuepfung auf einen seiner Oberordner: " +
                (source.media / "nested" / "up").string();
       }},
  };
  int index = 0;
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    auto source = make_source("case" + std::to_string(index));
    fs::path root = home_.path() / ("target" + std::to_string(index++)) / "KORVAN Dedod";
    const auto expected = refused.prepare(source, home_.path(), root);
    EXPECT_EQ(text_of(migrate(source, root)), expected);
    if (refused.root_existed) {
      EXPECT_EQ(read_text(root / "keep.txt"), "mine");
      EXPECT_FALSE(fs::exists(root / "korvan-learn.db"));
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
    }
  }
}

// Guards: a move killed half-way leaving a "KORVAN Dedod" folder that made every retry fail
// with "Der Zielordner existiert bereits" until the user deleted it by hand.
TEST_F(StorageCommands, ARetryReplacesTheRootAKilledMoveLeft) {
  const auto source = make_source();
  const fs::path root = home_.path() / "chosen" / "KORVAN Dedod";
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string marker = korvan::move_marker_name(child, 1);
  write_text(root / marker, "\n");
  write_text(root / "media" / "a.png", "half");
  write_text(source.database.parent_path() / korvan::move_note_name(marker), root.string());

  EXPECT_EQ(text_of(migrate(source, root)), "");
  EXPECT_EQ(read_text(root / "media" / "a.png"), "image a");
  EXPECT_EQ(deck_names(root / "korvan-learn.db"), "alpha,beta");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(root)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"korvan-learn.db", "media", "deck-covers"}));
  // The move's own note is gone; the killed one's is the next start's to remove.
  std::set<std::string> beside;
  for (const auto& entry : fs::directory_iterator(source.database.parent_path())) {
    beside.insert(entry.path().filename());
  }
  EXPECT_EQ(beside, (std::set<std::string>{"korvan-learn.db", "media", "deck-covers",
                                           korvan::move_note_name(marker)}));

  // A root marked by a process that still runs is not taken for a leftover.
  const fs::path busy = home_.path() / "busy" / "KORVAN Dedod";
  write_text(busy / korvan::move_marker_name(::getpid(), 1), "\n");
  EXPECT_EQ(text_of(migrate(source, busy)), "Der Zielordner existiert bereits: " + busy.string());
}

// Guards: a full disk reported as "Input/output error".
TEST_F(StorageCommands, AFullDiskIsSaidAsSuch) {
  const auto source = make_source();
  Location target(home_.path() / "default");
  make_database(target.database, {"old"});
  fs::create_directories(target.media);
  fs::create_symlink("/dev/full", target.media / "a.png");  // every write: no space left
  EXPECT_EQ(text_of(restore(source, target)),
            "Datei konnte nicht kopiert werden: " + (source.media / "a.png").string() + " -> " +
                (target.media / "a.png").string() +
                ": Auf dem Datenträger ist nicht genug Speicherplatz frei");
  EXPECT_EQ(deck_names(target.database), "old");
}

// Guards: an unreadable media folder counted as absent, so the move "succeeds" without the
// images. Permissions do not bind root, so only an ordinary user can run this case.
TEST_F(StorageCommands, UnreadableMediaFolderFailsTheMove) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  auto source = make_source();
  fs::permissions(source.media, fs::perms::none);
  const auto root = home_.path() / "target" / "KORVAN Dedod";
  EXPECT_EQ(text_of(migrate(source, root)),
            "Quellordner konnte nicht gelesen werden: Permission denied");
  fs::permissions(source.media, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(root));
}

// Seeds `rows` decks named "seed" whose descriptions start with the stamp "00000000".
void seed_rows(sqlite3* db, int rows) {
  exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(rows) +
               ") INSERT INTO decks (id, name, description, created_at) SELECT 'seed' || i, "
               "'seed', '00000000' || hex(zeroblob(400)), 'now' FROM n");
}

std::string seed_stamps(const fs::path& database) {
  return single_text(database,
                     "SELECT group_concat(stamp) FROM (SELECT DISTINCT substr(description, 1, 8) "
                     "AS stamp FROM decks WHERE name = 'seed')");
}

// Guards: a byte copy of the file while another connection's transaction is under way. With
// a small cache SQLite writes changed pages into the file before the commit, so such a copy
// holds half a transaction. The move waits for the commit and copies its result.
TEST_F(StorageCommands, MoveDuringAnotherConnectionsWriteCopiesOnlyWhatIsCommitted) {
  const auto source = make_source();
  auto writer = open_database(source.database);
  exec(writer.get(), "PRAGMA cache_size = 5");
  seed_rows(writer.get(), 1500);
  exec(writer.get(), "BEGIN IMMEDIATE");
  exec(writer.get(),
       "UPDATE decks SET description = '00000001' || substr(description, 9) "
       "WHERE name = 'seed'");
  std::thread committer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    exec(writer.get(), "COMMIT");
  });
  const auto root = home_.path() / "target" / "KORVAN Dedod";
  const auto answer = text_of(migrate(source, root));
  committer.join();
  ASSERT_EQ(answer, "");
  const auto copy = root / "korvan-learn.db";
  EXPECT_EQ(single_text(copy, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(seed_stamps(copy), "00000001");
}

// Guards: committed content that still sits in the write-ahead log left out of the copy.
TEST_F(StorageCommands, MoveCopiesCommittedContentStillInTheWriteAheadLog) {
  const auto source = make_source();
  auto writer = open_database(source.database);
  exec(writer.get(), "PRAGMA journal_mode = WAL");
  exec(writer.get(), "PRAGMA wal_autocheckpoint = 0");
  seed_rows(writer.get(), 50);
  const auto root = home_.path() / "target" / "KORVAN Dedod";
  ASSERT_EQ(text_of(migrate(source, root)), "");
  EXPECT_EQ(single_text(root / "korvan-learn.db", "SELECT count(*) FROM decks"), "52");
}

// While a writer commits again and again, every copy is whole: one round of the rewritten
// rows and whole batches of the added ones.
TEST_F(StorageCommands, MoveWhileAnotherConnectionWritesYieldsAConsistentDatabase) {
  constexpr int kRowsPerCommit = 20;
  for (const char* journal : {"DELETE", "WAL"}) {
    SCOPED_TRACE(journal);
    const auto source = make_source(std::string("busy-") + journal);
    {
      auto db = open_database(source.database);
      exec(db.get(), std::string("PRAGMA journal_mode = ") + journal);
      seed_rows(db.get(), 1500);
    }
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
      auto db = open_database(source.database);
      for (int round = 1; !stop; ++round) {
        char stamp[9];
        std::snprintf(stamp, sizeof stamp, "%08d", round % 100000000);
        exec(db.get(), "BEGIN IMMEDIATE");
        exec(db.get(), std::string("UPDATE decks SET description = '") + stamp +
                           "' || substr(description, 9) WHERE name = 'seed'");
        for (int i = 0; i < kRowsPerCommit; ++i) {
          exec(db.get(), "INSERT INTO decks (id, name, created_at) VALUES ('r" +
                             std::to_string(round) + "-" + std::to_string(i) +
                             "', 'batch', 'now')");
        }
        exec(db.get(), "COMMIT");
        ++commits;
      }
    });
    while (commits < 2) std::this_thread::yield();
    for (int attempt = 0; attempt < 4; ++attempt) {
      const auto root =
          home_.path() / (std::string("moved-") + journal + std::to_string(attempt)) / "K";
      const auto answer = text_of(migrate(source, root));
      EXPECT_EQ(answer, "");
      if (!answer.empty()) continue;
      const auto copy = root / "korvan-learn.db";
      EXPECT_EQ(single_text(copy, "PRAGMA integrity_check"), "ok");
      EXPECT_EQ(seed_stamps(copy).size(), 8u) << seed_stamps(copy);
      EXPECT_EQ(single_text(copy, "SELECT count(*) % " + std::to_string(kRowsPerCommit) +
                                      " FROM decks WHERE name = 'batch'"),
                "0");
    }
    stop = true;
    writer.join();
  }
}

// Guards: images already in the default folders lost, the old default database not kept,
// a stale journal of the old file paired with the new one, the temporary file left behind.
TEST_F(StorageCommands, RestoreSwapsTheDefaultDatabaseAndMergesTheImages) {
  const auto source = make_source("custom root ?#% ü");
  Location target(home_.path() / "default");
  make_database(target.database, {"old-default"});
  write_text(target.media / "kept.png", "kept");
  write_text(target.database.string() + "-wal", "stale wal");
  write_text(target.database.string() + "-shm", "stale shm");

  ASSERT_EQ(text_of(restore(source, target)), "");
  EXPECT_EQ(deck_names(target.database), "alpha,beta");
  EXPECT_EQ(single_text(target.database, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(deck_names(target.database.parent_path() / "korvan-learn.db.before-restore.bak"),
            "old-default");
  EXPECT_FALSE(fs::exists(target.database.parent_path() / "korvan-learn.db.restore.tmp"));
  EXPECT_EQ(read_text(target.media / "kept.png"), "kept");
  EXPECT_EQ(read_text(target.media / "nested" / "b.png"), "image b");
  EXPECT_EQ(read_text(target.covers / "c.webp"), "cover c");
  EXPECT_EQ(deck_names(source.database), "alpha,beta");
}

TEST_F(StorageCommands, RefusedRestoresAnswerTheirTextAndKeepTheDefaultDatabase) {
  const auto source = make_source();
  Location target(home_.path() / "default");
  make_database(target.database, {"old-default"});

  Location missing = source;
  missing.database = home_.path() / "nowhere" / "korvan-learn.db";
  EXPECT_EQ(text_of(restore(missing, target)),
            "Aktuelle Datenbank wurde nicht gefunden: " + missing.database.string());

  Location no_parent = target;
  no_parent.database = "korvan-learn.db";
  EXPECT_EQ(text_of(restore(source, no_parent)), "Zielpfad hat keinen übergeordneten Ordner.");

  Location garbage(home_.path() / "garbage");
  write_text(garbage.database, std::string(4096, 'x'));
  EXPECT_EQ(text_of(restore(garbage, target)),
            "Neue Datenbank konnte nicht vorbereitet werden: file is not a database");

  Location unreadable = source;
  unreadable.covers = source.database / "covers";
  EXPECT_EQ(text_of(restore(unreadable, target)),
            "Quellordner konnte nicht gelesen werden: Not a directory");

  EXPECT_EQ(deck_names(target.database), "old-default");
}

// Guards: a rollback that puts back a backup older than the database the restore replaced.
TEST_F(StorageCommands, RollbackNeverRestoresABackupOfAnEarlierRestore) {
  const auto source = make_source();
  Location target(home_.path() / "default");
  make_database(target.database, {"first-default"});
  ASSERT_EQ(text_of(restore(source, target)), "");  // keeps first-default as .bak
  const auto backup = target.database.parent_path() / "korvan-learn.db.before-restore.bak";
  ASSERT_TRUE(fs::exists(backup));

  fs::remove(target.database);  // the default database is gone before the next restore
  ASSERT_EQ(text_of(restore(source, target)), "");
  EXPECT_FALSE(fs::exists(backup));
  ASSERT_EQ(text_of(storage::rollback_default_database(target.database.string())), "");
  EXPECT_EQ(deck_names(target.database), "alpha,beta");
}

TEST_F(StorageCommands, RollbackPutsTheBackupInPlaceAndKeepsIt) {
  Location target(home_.path() / "default");
  const auto backup = target.database.parent_path() / "korvan-learn.db.before-restore.bak";

  // Without a backup there is nothing to roll back.
  make_database(target.database, {"current"});
  ASSERT_EQ(text_of(storage::rollback_default_database(target.database.string())), "");
  EXPECT_EQ(deck_names(target.database), "current");

  make_database(backup, {"before"});
  write_text(target.database.string() + "-wal", "stale wal");
  ASSERT_EQ(text_of(storage::rollback_default_database(target.database.string())), "");
  EXPECT_EQ(deck_names(target.database), "before");
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_FALSE(fs::exists(target.database.string() + "-wal"));
}

TEST(ExternalStoragePath, AnswersValidTextUnchangedAndReplacesBrokenBytes) {
  for (const std::string path :
       {"/home/u/KORVAN Dedod/korvan-learn.db", "/a?b#c%20d/ü 漢字", "relative/path", ""}) {
    const auto answer = storage::resolve_storage_path_for_external_access(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer.value(), path);
  }
  const auto broken = storage::resolve_storage_path_for_external_access("/x/\xff\xfe.db");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken.value(), "/x/\xEF\xBF\xBD\xEF\xBF\xBD.db");
}

shell::Reply call(std::string_view name, const std::string& args) {
  const auto commands = korvan::program_commands();
  const auto entry = std::find_if(commands.begin(), commands.end(),
                                  [&](const auto& command) { return command.name == name; });
  EXPECT_NE(entry, commands.end()) << name;
  // Copying a collection takes long: the moves run on the pool, so the window stays responsive.
  EXPECT_EQ(entry->kind, name == "resolve_storage_path_for_external_access"
                             ? korvan::CommandKind::sync
                             : korvan::CommandKind::async)
      << name;
  return entry->run(korvan::json::Arguments(std::string(name), args));
}

// Guards: a command missing from the table, a move run on the main thread (the window frozen
// for the whole copy), or a command run without all its arguments.
TEST_F(StorageCommands, DispatcherRunsTheMovesOnThePoolWithTheirArguments) {
  const auto source = make_source();
  const auto root = home_.path() / "target" / "KORVAN Dedod";
  // The source is the storage location in force; the target lies in a folder the user picked.
  korvan::testing::PluginHarness harness({});
  harness.use_storage_root(home_.path() / "source");
  fs::create_directories(root.parent_path());
  harness.choose(root.parent_path());
  const auto missing = call("migrate_storage_files",
                            R"({"sourceDatabase":")" + source.database.string() +
                                R"(","sourceCovers":"x","targetRoot":")" + root.string() + R"("})");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.body,
            "invalid args `sourceMedia` for command `migrate_storage_files`: command "
            "migrate_storage_files missing required key sourceMedia");
  EXPECT_FALSE(fs::exists(root));

  const auto moved =
      call("migrate_storage_files", R"({"sourceDatabase":")" + source.database.string() +
                                        R"(","sourceMedia":")" + source.media.string() +
                                        R"(","sourceCovers":")" + source.covers.string() +
                                        R"(","targetRoot":")" + root.string() + R"("})");
  EXPECT_TRUE(moved.ok) << moved.body;
  EXPECT_EQ(moved.body, "null");

  const auto default_database = korvan::access::default_layout(harness.app().folders()).database;
  const auto rolled = call("rollback_default_database",
                           R"({"targetDatabase":")" + default_database.string() + R"("})");
  EXPECT_EQ(rolled.body, "null");
  const auto restored = call("restore_storage_files", R"({"sourceDatabase":"/nowhere.db"})");
  EXPECT_FALSE(restored.ok);
  const auto shown = call("resolve_storage_path_for_external_access", R"({"path":"/a b/ü"})");
  EXPECT_EQ(shown.body, R"("/a b/ü")");
}

}  // namespace

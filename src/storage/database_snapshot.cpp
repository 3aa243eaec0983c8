#include "storage/database_snapshot.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <system_error>

#include "shell/sqlite_handle.h"
#include "storage/failure.h"
#include "storage/sidecars.h"

namespace korvan::storage {
namespace {

// As long as the commands' own connections wait for a lock.
constexpr auto kBusyWait = std::chrono::seconds(5);
constexpr int kRetryMilliseconds = 20;

struct FinishBackup {
  void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using BackupHandle = std::unique_ptr<sqlite3_backup, FinishBackup>;

// Opens `path` as a plain file name: a name holding "?" or "#" is never read as a URI.
Result<void> open(const std::filesystem::path& path, int flags, shell::SqliteDatabase& db) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return Error{raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
  sqlite3_busy_timeout(
      raw,
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(kBusyWait).count()));
  return {};
}

Result<void> take_snapshot(const std::filesystem::path& source,
                           const std::filesystem::path& target) {
  shell::SqliteDatabase from;
  if (auto result = open(source, SQLITE_OPEN_READONLY, from); !result) return result;
  shell::SqliteDatabase to;
  if (auto result = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, to); !result) {
    return result;
  }
  BackupHandle backup(sqlite3_backup_init(to.get(), "main", from.get(), "main"));
  if (!backup) return Error{sqlite3_errmsg(to.get())};

  // All pages in one step: the copy is the state of one moment. A writer holding its lock
  // makes the step answer busy at once; it is tried again for as long as a command would wait.
  const auto deadline = std::chrono::steady_clock::now() + kBusyWait;
  int rc = sqlite3_backup_step(backup.get(), -1);
  while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
         std::chrono::steady_clock::now() < deadline) {
    sqlite3_sleep(kRetryMilliseconds);
    rc = sqlite3_backup_step(backup.get(), -1);
  }
  backup.reset();  // finish; the destination's error code then tells how it ended
  if (rc != SQLITE_DONE) {
    const int code = sqlite3_errcode(to.get());
    if (rc == SQLITE_FULL || code == SQLITE_FULL || is_disk_full(sqlite3_system_errno(to.get()))) {
      return Error{kDiskFull};
    }
    return Error{code != SQLITE_OK ? sqlite3_errmsg(to.get()) : sqlite3_errstr(rc)};
  }
  return {};  // both close here, before anyone renames the new file
}

}  // namespace

Result<void> copy_database_snapshot(const std::filesystem::path& source,
                                    const std::filesystem::path& target) {
  auto result = take_snapshot(source, target);
  if (!result) {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    remove_sqlite_sidecars(target);
  }
  return result;
}

}  // namespace korvan::storage

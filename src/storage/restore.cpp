/*
 * Replaces the default database in steps that leave it untouched for as long as possible. The
 * images are merged first, then the new database is completed in a temporary file; only after that
 * is the old one backed up, deleted and replaced by a rename. Restore and rollback share no state
 * in memory: the backup file's fixed name is their only link, and whether it exists decides what a
 * rollback does.
 */
#include "storage/restore.h"

#include <filesystem>
#include <system_error>

#include "storage/copy_directory.h"
#include "storage/database_snapshot.h"
#include "storage/failure.h"
#include "storage/file_copy.h"
#include "storage/sidecars.h"

namespace korvan::storage {
namespace fs = std::filesystem;
namespace {

// Only the folder of `database` counts: /d/x.db and /d/y.db get the same path for one `name`.
// Staying in that folder also keeps the later rename within one directory.
fs::path beside(const fs::path& database, const char* name) {
  return database.parent_path() / name;
}

fs::path temporary_path(const fs::path& database) {
  return beside(database, "korvan-learn.db.restore.tmp");
}

fs::path backup_path(const fs::path& database) {
  return beside(database, "korvan-learn.db.before-restore.bak");
}

// Keeps the database about to be replaced, or makes sure that no backup of an earlier restore
// is left: a later rollback must never put back a database older than the one replaced now.
Result<void> keep_previous_database(const fs::path& database, const fs::path& backup) {
  std::error_code error;
  const bool present = fs::exists(database, error);
  if (error && !is_missing(error)) {
    return with_error("Sicherung der bisherigen Standard-Datenbank fehlgeschlagen: ", error);
  }
  if (!present) {
    // Removing a file that is not there is no error, so this fails only when an old backup really
    // cannot be deleted.
    fs::remove(backup, error);
    if (error) {
      return with_error("Sicherung der bisherigen Standard-Datenbank fehlgeschlagen: ", error);
    }
    return {};
  }
  // Copied before it is removed: if the copy fails, the database is still in its place.
  error = copy_file_contents(database, backup);
  if (error) {
    return with_error("Sicherung der bisherigen Standard-Datenbank fehlgeschlagen: ", error);
  }
  fs::remove(database, error);
  if (error) return with_error("Alte Standard-Datenbank konnte nicht ersetzt werden: ", error);
  return {};
}

}  // namespace

Result<void> restore_storage_files(const std::string& source_database,
                                   const std::string& source_media,
                                   const std::string& source_covers,
                                   const std::string& target_database,
                                   const std::string& target_media,
                                   const std::string& target_covers) {
  std::error_code error;
  if (!fs::is_regular_file(source_database, error)) {
    return Error{"Aktuelle Datenbank wurde nicht gefunden: " + source_database};
  }
  if (auto result = copy_directory(source_media, target_media); !result) return result;
  if (auto result = copy_directory(source_covers, target_covers); !result) return result;

  const fs::path database(target_database);
  // A bare name such as x.db has an empty parent and is refused; /d/x.db gives /d.
  if (!database.has_parent_path()) return Error{"Zielpfad hat keinen übergeordneten Ordner."};
  fs::create_directories(database.parent_path(), error);
  if (error) return with_error("Zielordner konnte nicht erstellt werden: ", error);

  const auto temporary = temporary_path(database);
  const auto backup = backup_path(database);
  fs::remove(temporary, error);  // a left-over of a failed restore; usually there is none
  remove_sqlite_sidecars(temporary);
  if (auto result = copy_database_snapshot(source_database, temporary); !result) {
    return Error{"Neue Datenbank konnte nicht vorbereitet werden: " + result.error().text};
  }
  // On failure the temporary file stays; the next restore deletes it.
  if (auto result = keep_previous_database(database, backup); !result) return result;
  // SQLite finds these files by the database's name, so a log left by the old database would be
  // taken for the new one's. They have to go before the rename.
  remove_sqlite_sidecars(database);
  fs::rename(temporary, database, error);
  if (error) {
    // The old database is already deleted at this point, so its backup is copied back. Without a
    // backup there was no database before, and none is left now. The separate error code keeps the
    // rename's own error for the answer.
    std::error_code ignored;
    if (fs::exists(backup, ignored)) {
      fs::copy_file(backup, database, fs::copy_options::overwrite_existing, ignored);
    }
    fs::remove(temporary, ignored);
    return with_error("Neue Standard-Datenbank konnte nicht aktiviert werden: ", error);
  }
  return {};
}

Result<void> rollback_default_database(const std::string& target_database) {
  const fs::path database(target_database);
  const auto backup = backup_path(database);
  std::error_code error;
  const bool has_backup = fs::exists(backup, error);
  if (error && !is_missing(error)) {
    return with_error("Datenbank-Backup konnte nicht wiederhergestellt werden: ", error);
  }
  // Counts as success and changes nothing: a database that the restore put where none had been
  // stays.
  if (!has_backup) return {};
  // Removed first, so that the copy creates a new file instead of writing through a link or into a
  // file that is still open elsewhere. The backup is only read, so a rollback can be repeated.
  fs::remove(database, error);  // false without error when there is none
  if (error) return with_error("Fehler beim Rollback der Datenbank: ", error);
  remove_sqlite_sidecars(database);
  error = copy_file_contents(backup, database);
  if (error) return with_error("Datenbank-Backup konnte nicht wiederhergestellt werden: ", error);
  return {};
}

}  // namespace korvan::storage

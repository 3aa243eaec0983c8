#include "backup/restore.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

#include "access/image_paths.h"
#include "backup/archive_rules.h"
#include "backup/damaged_collection.h"
#include "backup/export.h"
#include "backup/preview.h"
#include "backup/restore_database.h"
#include "backup/restore_files.h"
#include "backup/validate.h"
#include "database/collection_check.h"
#include "database/connection.h"
#include "json/writer.h"

namespace korvan::backup {
namespace fs = std::filesystem;
namespace {

Error message(std::string text) { return Error{std::move(text)}; }

bool is_ascii_alphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The restore's time for a file name: every character but ASCII letters and digits as "-".
std::string file_name_stamp(std::string_view exported_at) {
  std::string stamp;
  for (char c : exported_at) {
    if ((static_cast<unsigned char>(c) & 0xc0) == 0x80) continue;  // inside one character
    stamp += is_ascii_alphanumeric(c) ? c : '-';
  }
  return stamp;
}

// Runs a hook of the test seam; no hook, no failure.
std::optional<std::string> injected(const RestoreFaults::Fault& fault) {
  return fault ? fault() : std::nullopt;
}

Result<PreparedRestoreFiles> checked_staging(const RestoreRequest& request, const BackupData& data,
                                             std::stop_token stop) {
  try {
    return prepare_restore_files(request.source_path, data, request.card_media_path,
                                 request.deck_cover_path, std::move(stop));
  } catch (const std::exception& error) {
    return message(std::string("Restore-Staging ist fehlgeschlagen: ") + error.what());
  }
}

// The staging on a thread of its own, so that inflating the images overlaps the safety backup
// and the database write. Its answer is taken once; a staging nobody took (the restore failed
// before) is stopped, and what it staged is removed. Without a thread to be had, the staging
// runs when its answer is taken.
class StagingThread {
 public:
  StagingThread(const RestoreRequest& request, const BackupData& data)
      : request_(request), data_(data) {
    try {
      thread_ = std::jthread([this](std::stop_token stop) {
        result_.emplace(checked_staging(request_, data_, std::move(stop)));
      });
    } catch (const std::system_error&) {
    }
  }
  StagingThread(const StagingThread&) = delete;
  StagingThread& operator=(const StagingThread&) = delete;
  ~StagingThread() {
    if (thread_.joinable()) {
      thread_.request_stop();
      thread_.join();
    }
    if (result_ && *result_) result_->value().cleanup();
  }

  // Waits for the staging to end.
  Result<PreparedRestoreFiles> take() {
    if (thread_.joinable()) {
      thread_.join();
    } else {
      result_.emplace(checked_staging(request_, data_, {}));
    }
    auto result = std::move(*result_);
    result_.reset();
    return result;
  }

 private:
  const RestoreRequest& request_;
  const BackupData& data_;
  std::optional<Result<PreparedRestoreFiles>> result_;
  std::jthread thread_;  // last: joined before what it uses goes
};

// The database side: connection, transaction, records. The first failure is the answer; the
// open transaction is left to the caller, who commits it or lets it roll back.
Result<void> write_records(const RestoreRequest& request, const ValidatedBackup& backup,
                           const RestoreFaults& faults,
                           std::optional<database::Connection>& connection,
                           std::optional<database::Transaction>& transaction) {
  auto connected = database::connect_database(request.database_path);
  if (!connected) return connected.error();
  connection.emplace(std::move(connected).value());
  prepare_bulk_write(*connection);
  auto begun = database::Transaction::begin(*connection);
  if (!begun) {
    return message("Restore-Transaktion konnte nicht gestartet werden: " + begun.error().text);
  }
  transaction.emplace(std::move(begun).value());
  auto written = write_restore_transaction(*connection, backup);
  if (written) {
    if (auto fault = injected(faults.write)) written = message(std::move(*fault));
  }
  return written;
}

// The staging folder is removed once, at the end of every path after the staging, except when
// it holds the only copy of the images from before the restore.
class StagingGuard {
 public:
  explicit StagingGuard(const PreparedRestoreFiles& files) : files_(files) {}
  StagingGuard(const StagingGuard&) = delete;
  StagingGuard& operator=(const StagingGuard&) = delete;
  ~StagingGuard() {
    if (!kept_) files_.cleanup();
  }
  // The folder under the name it keeps for good; where it cannot be renamed, its own name
  // (which a later start would take for a leftover, so the rename is worth the try).
  std::filesystem::path keep() {
    kept_ = true;
    auto kept = files_.keep();
    return kept ? kept.value() : files_.root;
  }

 private:
  const PreparedRestoreFiles& files_;
  bool kept_ = false;
};

// A failure after the live folders changed: the folders back from their snapshots. When that
// fails too, the staging folder is kept beside the data and the answer says where the old
// images and the safety backup are.
Error restore_folders(const PreparedRestoreFiles& files, StagingGuard& staging, std::string answer,
                      const std::string& safety_path) {
  auto rolled_back = files.rollback();
  if (rolled_back) return message(std::move(answer));
  const fs::path kept = staging.keep();
  return message(std::move(answer) + ". Dateisystem-Rollback ist ebenfalls fehlgeschlagen: " +
                 rolled_back.error().text + ". Die Bilddateien von vor dem Restore liegen in " +
                 kept.string() +
                 (safety_path.empty() ? std::string(".")
                                      : ", das Sicherheitsbackup unter " + safety_path + "."));
}

}  // namespace

std::string BackupRestoreResult::to_json() const {
  json::ObjectWriter writer;
  writer.integer("deckCount", static_cast<std::int64_t>(deck_count))
      .integer("noteCount", static_cast<std::int64_t>(note_count))
      .integer("cardCount", static_cast<std::int64_t>(card_count))
      .integer("reviewCount", static_cast<std::int64_t>(review_count))
      .integer("mediaCount", static_cast<std::int64_t>(media_count))
      .text("safetyBackupPath", safety_backup_path);
  // Only where a damaged collection was kept: the answer is otherwise as it always was.
  if (kept_collection_path) writer.text("keptCollectionPath", *kept_collection_path);
  return writer.finish();
}

Result<std::string> safety_backup_path(std::string_view database_path,
                                       std::string_view exported_at) {
  const fs::path database(database_path);
  if (database.empty() || database == database.root_path()) {
    return message("Datenbankpfad besitzt keinen Zielordner.");
  }
  return (database.parent_path() /
          ("korvan-learn-before-restore-" + file_name_stamp(exported_at) + ".korvan"))
      .string();
}

namespace {

// The reader takes a stored path with backslashes or without its folder; the rows written take
// the form every writer of a stored path uses (access/image_paths.h): the folder, "/", and the
// name the file is restored under. Otherwise the page would look for the file elsewhere, or
// (a cover "korvan-learn.db") remove the database with its deck.
Result<void> store_paths_as_written(BackupData& data) {
  const auto rewrite = [](std::string& value, std::string_view folder) -> Result<void> {
    auto name = archive_name_for(value, folder);
    if (!name) return name.error();
    if (access::check_image_path(name.value(), folder).fault) {
      return message("Unsicherer Medienpfad im Backup: " + value);
    }
    value = std::move(name).value();
    return {};
  };
  for (auto& media : data.card_media) {
    if (auto done = rewrite(media.relative_path, kMediaPrefix); !done) return done;
  }
  for (auto& media : data.note_media) {
    if (auto done = rewrite(media.relative_path, kMediaPrefix); !done) return done;
  }
  for (auto& deck : data.decks) {
    if (!deck.cover_path) continue;
    if (auto done = rewrite(*deck.cover_path, kCoverPrefix); !done) return done;
  }
  return {};
}

}  // namespace

Result<BackupRestoreResult> restore_backup(const RestoreRequest& request,
                                           const RestoreFaults& faults) {
  auto validated = checked_validation(request.source_path);
  if (!validated) return validated.error();
  ValidatedBackup& backup = validated.value();
  if (auto stored = store_paths_as_written(backup.data); !stored) return stored.error();
  const std::string& scope = backup.manifest.scope;

  auto safety_path = safety_backup_path(request.database_path, request.safety_exported_at);
  if (!safety_path) return safety_path.error();
  StagingThread staging_thread(request, backup.data);
  // Declared before the connection, so that it is closed before a kept file goes back.
  std::optional<KeptCollection> kept_collection;
  auto safety =
      export_backup(request.database_path, request.card_media_path, request.deck_cover_path,
                    safety_path.value(), std::nullopt, request.safety_exported_at);
  // A damaged or incomplete collection must not block its own rescue: it is kept as it is. A
  // readable one the restore could not write into (read-only, of a later program) is kept too.
  const bool damaged = safety ? database::check_collection_file(request.database_path).has_value()
                              : is_damaged_collection(request.database_path, safety.error().text);
  std::string refusal = safety ? std::string()
                               : "Automatisches Sicherheitsbackup konnte nicht erstellt werden: " +
                                     safety.error().text;
  if (!safety && !damaged) return message(std::move(refusal));
  if (damaged) {
    auto kept = keep_damaged_collection(
        {request.database_path, request.card_media_path, request.deck_cover_path},
        file_name_stamp(request.safety_exported_at));
    if (!kept) {
      return safety ? kept.error() : message(std::move(refusal) + ". " + kept.error().text);
    }
    kept_collection.emplace(std::move(kept).value());
    if (!safety) safety_path.value().clear();
  }

  std::optional<database::Connection> connection;
  std::optional<database::Transaction> transaction;
  auto written = write_records(request, backup, faults, connection, transaction);

  // A failed staging answers first, as the step that began first.
  auto prepared = staging_thread.take();
  if (!prepared) return prepared.error();  // the transaction rolls back as it ends
  PreparedRestoreFiles& files = prepared.value();
  files.rollback_fault = faults.rollback;
  StagingGuard staging(files);
  if (!written) return written.error();

  auto applied = files.apply(scope);
  if (applied) {
    if (auto fault = injected(faults.apply)) applied = message(std::move(*fault));
  }
  if (!applied) {
    transaction.reset();  // rolled back before the folders are
    return restore_folders(
        files, staging, "Restore-Dateien konnten nicht aktiviert werden: " + applied.error().text,
        safety_path.value());
  }

  Result<void> committed;
  if (auto fault = injected(faults.commit)) {
    committed = message(std::move(*fault));
  } else {
    committed = transaction->commit();
  }
  if (!committed) {
    transaction.reset();
    return restore_folders(
        files, staging,
        "Restore-Datenbank konnte nicht abgeschlossen werden: " + committed.error().text,
        safety_path.value());
  }
  files.finish(scope);
  std::optional<std::string> kept_path;
  if (kept_collection) {
    kept_collection->finished();
    kept_path = kept_collection->folder().string();
  }

  const BackupData& data = backup.data;
  return BackupRestoreResult{data.decks.size(),
                             backup.note_count,
                             backup.card_count,
                             backup.review_count,
                             backup.manifest.counts.media_count,
                             std::move(safety_path).value(),
                             std::move(kept_path)};
}

Result<BackupRestoreResult> restore_korvan_learn_backup(std::string source_path,
                                                        std::string database_path,
                                                        std::string card_media_path,
                                                        std::string deck_cover_path,
                                                        std::string safety_exported_at) {
  return restore_backup({std::move(source_path), std::move(database_path),
                         std::move(card_media_path), std::move(deck_cover_path),
                         std::move(safety_exported_at)});
}

}  // namespace korvan::backup

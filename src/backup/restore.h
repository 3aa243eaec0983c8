// restore_korvan_learn_backup: the archive checked completely, a safety backup of the whole
// collection written beside the database, the archive's images staged, its records written in
// one transaction, the images activated while that transaction is open, and only then the
// commit. Whatever fails after the live folders changed puts them back from their snapshots,
// and the transaction is never committed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace korvan::backup {

struct BackupRestoreResult {
  std::uint64_t deck_count = 0;
  std::uint64_t note_count = 0;
  std::uint64_t card_count = 0;
  std::uint64_t review_count = 0;
  std::uint64_t media_count = 0;
  // Empty where the collection was damaged and kept as it was instead (below).
  std::string safety_backup_path;
  // The folder holding a damaged or incomplete collection as it was before the restore, where
  // no safety backup of it could be written.
  std::optional<std::string> kept_collection_path;
  std::string to_json() const;
};

struct RestoreRequest {
  std::string source_path;
  std::string database_path;
  std::string card_media_path;
  std::string deck_cover_path;
  std::string safety_exported_at;
};

// Test seam: a failure injected at one step of a restore. Each hook, when set, runs right
// after its step succeeded (`commit`: in place of the COMMIT) and fails the step with its text.
// The command never sets any.
struct RestoreFaults {
  using Fault = std::function<std::optional<std::string>()>;
  Fault write;     // after the records were written
  Fault apply;     // after the images were activated
  Fault commit;    // the COMMIT itself; the text stands for the database's
  Fault rollback;  // in the image rollback, once the live folders were removed
};

// "<folder of the database>/korvan-learn-before-restore-<stamp>.korvan", the stamp being
// `exported_at` with every character but A–Z, a–z and 0–9 made "-";
// "Datenbankpfad besitzt keinen Zielordner." for an empty path or a bare root.
Result<std::string> safety_backup_path(std::string_view database_path,
                                       std::string_view exported_at);

Result<BackupRestoreResult> restore_backup(const RestoreRequest& request,
                                           const RestoreFaults& faults = {});

// The command body.
Result<BackupRestoreResult> restore_korvan_learn_backup(std::string source_path,
                                                        std::string database_path,
                                                        std::string card_media_path,
                                                        std::string deck_cover_path,
                                                        std::string safety_exported_at);

}  // namespace korvan::backup

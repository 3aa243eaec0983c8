// preview_korvan_learn_backup: what an archive holds, after the same complete check a restore
// runs; it changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backup/validate.h"
#include "result.h"

namespace korvan::backup {

struct BackupPreview {
  std::uint32_t version = 0;
  std::string app_version;
  std::string exported_at;
  std::string scope;
  bool includes_learning_progress = false;
  std::uint64_t deck_count = 0;
  std::uint64_t note_count = 0;
  std::uint64_t card_count = 0;
  std::uint64_t review_count = 0;
  std::uint64_t media_count = 0;
  std::optional<std::string> deck_name;  // the one deck's name of a single-deck archive
  std::string to_json() const;
};

BackupPreview preview_of(const ValidatedBackup& backup);

// read_validated_backup, with anything it throws (memory, say) answered as
// "Backup-Pruefung ist fehlgeschlagen: <error>".
Result<ValidatedBackup> checked_validation(const std::string& source_path);

// The command body.
Result<BackupPreview> preview_korvan_learn_backup(std::string source_path);

}  // namespace korvan::backup

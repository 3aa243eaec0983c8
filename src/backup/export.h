// export_korvan_learn_backup: the whole collection, or one deck, as a .korvan archive. The
// rows are read in one transaction on the command's own connection, straight into data.json
// as it is compressed (never all of them at once); the transaction ends with data.json, so
// writing the images holds no database lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backup/records.h"
#include "result.h"

namespace korvan::backup {

struct BackupExportResult {
  std::string target_path;
  std::uint64_t deck_count = 0;
  std::uint64_t note_count = 0;
  std::uint64_t card_count = 0;
  std::uint64_t review_count = 0;
  std::uint64_t media_count = 0;
  std::string to_json() const;
};

// Distinct image files the data refers to, per folder: card and note images by their entry
// under media/, covers by theirs under deck-covers/ (so "a.png" and "media/a.png" are one
// file, as they are one entry of the archive).
std::uint64_t media_count(const BackupData& data);

// The export itself, also the restore's safety backup. Without a deck id the whole
// collection. On failure the file at `target_path` is as it was before.
Result<BackupExportResult> export_backup(const std::string& database_path,
                                         const std::string& card_media_path,
                                         const std::string& deck_cover_path,
                                         const std::string& target_path,
                                         const std::optional<std::string>& deck_id,
                                         const std::string& exported_at);

// The command body.
Result<BackupExportResult> export_korvan_learn_backup(
    std::string database_path, std::string card_media_path, std::string deck_cover_path,
    std::string target_path, std::optional<std::string> deck_id, std::string exported_at);

}  // namespace korvan::backup

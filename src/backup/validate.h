// A backup archive on disk judged completely before anything of it is used: the archive read
// (archive_reader.h), its manifest, the counts against the lists, every id, relation and JSON
// text, and the image entries against the records. The first failing check is the answer.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "backup/manifest.h"
#include "backup/record_digest.h"
#include "backup/records.h"
#include "backup/review_digest.h"
#include "result.h"

namespace korvan::backup {

struct ValidatedBackup {
  BackupManifestFile manifest;
  // Every list but the notes, cards and reviews, which stay in the archive.
  BackupData data;
  std::uint64_t note_count = 0;
  std::uint64_t card_count = 0;
  std::uint64_t review_count = 0;
  // Where the notes, cards and reviews are read again from (read_backup_records).
  std::string source_path;
  std::uint64_t data_size = 0;
  std::uint32_t data_crc = 0;
};

// Reads and validates the archive at `path`. Blocking.
Result<ValidatedBackup> read_validated_backup(const std::string& path);

Result<void> validate_counts(const BackupManifestFile& manifest, const BackupData& data,
                             std::uint64_t note_count, std::uint64_t card_count,
                             std::uint64_t review_count);
Result<void> validate_relations(const BackupData& data, const NoteDigest& notes,
                                const CardDigest& cards, const ReviewDigest& reviews,
                                std::uint64_t media_count,
                                const std::set<std::string>& entry_names);
// "<label> enthaelt ungueltiges JSON: <error>" unless `text` is exactly one JSON value.
Result<void> validate_json(std::string_view label, std::string_view text);

}  // namespace korvan::backup

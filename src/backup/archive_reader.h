// Reading a .korvan archive back: every entry is screened before any content is read (how
// many, what they are called, no name twice, how large they claim to be), then the two JSON
// entries are read under their limits (limits.h) and parsed. The rules for stored image paths
// are archive_rules.h's, which the writer shares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backup/archive_rules.h"
#include "backup/entry_buffer.h"
#include "backup/manifest.h"
#include "backup/record_digest.h"
#include "backup/records.h"
#include "backup/review_digest.h"
#include "backup/zip_input.h"
#include "result.h"

namespace korvan::backup {

struct RawBackupArchive {
  BackupManifestFile manifest;
  BackupData data;  // every list but the notes, cards and reviews
  // What the checks need of those three.
  NoteDigest notes;
  CardDigest cards;
  ReviewDigest reviews;
  std::set<std::string> entry_names;  // every entry, the two JSON entries included
  // data.json as read, so that the reviews read again are known to be the same.
  std::uint64_t data_size = 0;
  std::uint32_t data_crc = 0;
};

// An archive whose every entry passed the screening, with its entries by name.
struct ScreenedArchive {
  struct Entry {
    zip_uint64_t index = 0;
    std::uint64_t size = 0;  // declared, uncompressed
    std::uint32_t crc = 0;
  };
  ZipHandle archive;
  std::unordered_map<std::string, Entry> entries;
};

// Opens the archive and screens every entry: the entry count, each entry opened (stored or
// Deflate, not encrypted), its name (validate_archive_entry_name), no name twice, and the sum
// of the declared sizes. The first failing check is the answer.
Result<ScreenedArchive> screen_archive(const std::string& path);
// The same screening of an archive opened already.
Result<ScreenedArchive> screen_entries(ZipHandle archive);

// "Unsicherer Dateipfad im Backup: <name>" or "Unbekannter Dateieintrag im Backup: <name>".
Result<void> validate_archive_entry_name(std::string_view name);

// An entry's bytes handed to `sink` chunk by chunk, only when its declared size is within
// `limit` and never past it; `begin` learns the declared size before the first chunk.
Result<void> stream_entry_limited(ScreenedArchive& archive, const std::string& name,
                                  std::uint64_t limit,
                                  const std::function<void(std::uint64_t)>& begin,
                                  const std::function<bool(std::string_view)>& sink);
// An entry's bytes, read the same way.
Result<EntryBuffer> read_entry_limited(ScreenedArchive& archive, const std::string& name,
                                       std::uint64_t limit);

// The archive read: data.json as it inflates, its notes, cards and reviews gathered into
// digests.
Result<RawBackupArchive> read_backup_archive(const std::string& path);
// The records of an archive read before, again, each handed to its list's sink in file order
// (lists without a sink are skipped); fails when data.json is no longer the one read (its size
// and checksum).
Result<void> read_backup_records(const std::string& path, std::uint64_t data_size,
                                 std::uint32_t data_crc, BackupDataSinks& sinks);
// The same for the reviews alone.
Result<void> read_backup_reviews(const std::string& path, std::uint64_t data_size,
                                 std::uint32_t data_crc,
                                 const std::function<Result<void>(BackupReview&&)>& take);

}  // namespace korvan::backup

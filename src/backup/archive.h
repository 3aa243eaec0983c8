// The .korvan container: manifest.json, data.json, then every referenced image once, as
// media/<path> (card images, then note images) and deck-covers/<path> (covers), in record
// order. Every entry: Deflate level 6, time 1980-01-01 00:00:00, Unix mode 0100644, no comment,
// no data descriptor; the name's UTF-8 flag only when it is not ASCII.
//
// The archive is built in a temporary file beside the target and renamed over it only when it
// is complete, so a failed backup never costs the previous one at that path. Before anything
// is written the archive is measured against the reader's limits (limits.h), and the manifest
// and every stored image path are checked by the reader's rules (archive_rules.h): a record the
// restore would refuse fails the backup, naming the record.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "backup/archive_rules.h"
#include "backup/data_source.h"
#include "backup/manifest.h"
#include "backup/records.h"
#include "result.h"

namespace korvan::backup {

// `lists` names the images (its notes, cards and reviews are not looked at); `data` produces
// data.json while the archive is written.
Result<void> write_backup_archive(const std::filesystem::path& target,
                                  const std::filesystem::path& media_folder,
                                  const std::filesystem::path& cover_folder,
                                  const BackupManifest& manifest, const BackupData& lists,
                                  DataTextSource& data);
// The same with data.json printed from `data` first.
Result<void> write_backup_archive(const std::filesystem::path& target,
                                  const std::filesystem::path& media_folder,
                                  const std::filesystem::path& cover_folder,
                                  const BackupManifest& manifest, const BackupData& data);

}  // namespace korvan::backup

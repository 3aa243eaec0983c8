// The .korvan container: manifest.json, data.json, then every referenced image once, as
// media/<path> (card images, then note images) and deck-covers/<path> (covers), in record
// order. Every entry: Deflate level 6, time 1980-01-01 00:00:00, Unix mode 0100644, no comment,
// no data descriptor; the name's UTF-8 flag only when it is not ASCII.
//
// The archive is built in a temporary file beside the target and renamed over it only when it
// is complete, so a failed backup never costs the previous one at that path. Before anything
// is written the archive is measured against the reader's limits (limits.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backup/data_source.h"
#include "backup/manifest.h"
#include "backup/records.h"
#include "result.h"

namespace korvan::backup {

inline constexpr std::string_view kMediaPrefix = "media";
inline constexpr std::string_view kCoverPrefix = "deck-covers";

// A stored image path as the image store writes it ("media/<uuid>.png"; backslashes, doubled
// slashes and a missing folder prefix tolerated) as the segments below its folder.
// "Ungueltiger Medienpfad im Backup: <value>" when nothing is left,
// "Unsicherer Medienpfad im Backup: <value>" for a "." or ".." segment.
Result<std::vector<std::string>> relative_source_path(std::string_view value,
                                                      std::string_view prefix);

// The archive entry of a stored path: prefix, "/", the segments joined with "/".
Result<std::string> entry_name_for(std::string_view value, std::string_view prefix);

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

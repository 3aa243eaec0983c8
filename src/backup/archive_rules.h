// The rules a backup's stored image paths and manifest must meet. The reader refuses an archive
// that breaks one of them, so the writer checks the same rules before it writes: an archive the
// export completes is one the restore accepts. Both sides use these functions only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "access/image_paths.h"
#include "result.h"

namespace korvan::backup {

inline constexpr std::string_view kMediaPrefix = access::kMediaFolder;
inline constexpr std::string_view kCoverPrefix = access::kCoverFolder;

using access::has_control_character;

// A stored image path (a media record's relativePath, a deck's coverPath) as a relative path
// of plain segments below its folder, `prefix` being "media" or "deck-covers". Backslashes
// count as slashes; an empty value, a leading slash, an empty, "." or ".." segment, a colon or
// a control character: "Unsicherer Medienpfad im Backup: <value>"; nothing left below the
// folder: "Ungueltiger Medienpfad im Backup: <value>". The segments are checked by the rule
// every writer of a stored path uses (access/image_paths.h), on the value with its backslashes
// made slashes.
Result<std::filesystem::path> safe_relative_path(std::string_view value, std::string_view prefix);
// The entry that holds the file of a stored path: prefix, "/", the segments.
Result<std::string> archive_name_for(std::string_view value, std::string_view prefix);

// The manifest's fields the restore checks, as the reader's first failing text: the format,
// the version (1 or 2), the scope ("all", or "deck" with exactly one deck) and a non-blank
// appVersion and exportedAt.
struct ManifestFields {
  std::string_view format;
  std::uint32_t version = 0;
  std::string_view scope;
  std::string_view app_version;
  std::string_view exported_at;
  std::uint64_t deck_count = 0;
};
Result<void> check_manifest(const ManifestFields& manifest);

}  // namespace korvan::backup

/*
 * Decides whether an image path stored in a backup and the fields of a manifest are acceptable,
 * and turns an accepted path into a relative file path or an archive entry name. Both path
 * functions go through relative_segments, so they accept and refuse the same values. A refusal
 * comes back as an Error holding the text to show; nothing here touches the disk or keeps state.
 */
#include "backup/archive_rules.h"

#include <utility>
#include <vector>

#include "backup/manifest.h"
#include "card_persistence/unicode_trim.h"

namespace korvan::backup {
namespace {

Error message(std::string text) { return Error{std::move(text)}; }

// The segments of a stored path below its folder.
Result<std::vector<std::string>> relative_segments(std::string_view value,
                                                   std::string_view prefix) {
  // Slashes are changed in a copy, because the refusals below quote the value as it was stored.
  std::string path(value);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  auto checked = access::check_image_path(path, prefix, false);
  if (!checked.fault) return std::move(checked.below);
  if (checked.fault == access::ImagePathFault::no_name) {
    return message("Ungueltiger Medienpfad im Backup: " + std::string(value));
  }
  return message("Unsicherer Medienpfad im Backup: " + std::string(value));
}

}  // namespace

Result<std::filesystem::path> safe_relative_path(std::string_view value, std::string_view prefix) {
  auto segments = relative_segments(value, prefix);
  if (!segments) return segments.error();
  std::filesystem::path path;
  for (const auto& segment : segments.value()) path /= segment;
  return path;
}

Result<std::string> archive_name_for(std::string_view value, std::string_view prefix) {
  auto segments = relative_segments(value, prefix);
  if (!segments) return segments.error();
  // With the prefix "media", the segments "a" and "b.png" give "media/a/b.png".
  std::string name(prefix);
  for (const auto& segment : segments.value()) name += "/" + segment;
  return name;
}

Result<void> check_manifest(const ManifestFields& manifest) {
  // The format comes first, so that a foreign file is called no backup rather than one of an
  // unsupported version.
  if (manifest.format != kBackupFormat) return message("Die Datei ist kein KORVAN Dedod-Backup.");
  if (manifest.version != 1 && manifest.version != 2) {
    return message("Backup-Version " + std::to_string(manifest.version) +
                   " wird von dieser KORVAN-Version nicht unterstuetzt.");
  }
  if (manifest.scope != kScopeAll && manifest.scope != kScopeDeck) {
    return message("Backup besitzt einen ungueltigen Umfang.");
  }
  if (manifest.scope == kScopeDeck && manifest.deck_count != 1) {
    return message("Ein Einzeldeck-Backup muss genau ein Deck enthalten.");
  }
  if (card_persistence::is_blank(manifest.app_version) ||
      card_persistence::is_blank(manifest.exported_at)) {
    return message("Backup-Manifest ist unvollstaendig.");
  }
  return {};
}

}  // namespace korvan::backup

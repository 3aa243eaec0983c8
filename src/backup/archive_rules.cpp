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
  const auto unsafe = [&] {
    return message("Unsicherer Medienpfad im Backup: " + std::string(value));
  };
  std::string path(value);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos ||
      has_control_character(path)) {
    return unsafe();
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment =
        std::string_view(path).substr(start, slash == std::string::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return unsafe();
    segments.emplace_back(segment);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (segments.front() == prefix) segments.erase(segments.begin());
  if (segments.empty()) return message("Ungueltiger Medienpfad im Backup: " + std::string(value));
  return segments;
}

}  // namespace

bool has_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    // U+0080–U+009F are two bytes in UTF-8: C2 80 – C2 9F.
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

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
  std::string name(prefix);
  for (const auto& segment : segments.value()) name += "/" + segment;
  return name;
}

Result<void> check_manifest(const ManifestFields& manifest) {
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

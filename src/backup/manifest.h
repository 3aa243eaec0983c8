// manifest.json: what an archive is, who wrote it when, and how many records it holds.
// The export writes a BackupManifest (its constant texts by reference); a reader produces a
// BackupManifestFile that owns every text. Both write and read the same seven keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "json/reader.h"
#include "result.h"

namespace korvan::backup {

inline constexpr std::string_view kBackupFormat = "korvan-learn-backup";
inline constexpr std::uint32_t kBackupVersion = 2;
inline constexpr std::string_view kAppVersion = "0.1.3";
inline constexpr std::string_view kScopeAll = "all";
inline constexpr std::string_view kScopeDeck = "deck";

struct BackupCounts {
  std::uint64_t subject_area_count = 0;
  std::uint64_t deck_count = 0;
  std::uint64_t note_count = 0;
  std::uint64_t card_count = 0;
  std::uint64_t review_count = 0;
  std::uint64_t media_count = 0;  // distinct image files, per folder
  static constexpr std::string_view kRecordName = "BackupCounts";
  static constexpr auto record_fields() {
    return std::tuple{json::field("subjectAreaCount", &BackupCounts::subject_area_count),
                      json::field("deckCount", &BackupCounts::deck_count),
                      json::field("noteCount", &BackupCounts::note_count),
                      json::field("cardCount", &BackupCounts::card_count),
                      json::field("reviewCount", &BackupCounts::review_count),
                      json::field("mediaCount", &BackupCounts::media_count)};
  }
  bool operator==(const BackupCounts&) const = default;
};

struct BackupManifest {
  std::string_view format = kBackupFormat;
  std::uint32_t version = kBackupVersion;
  std::string_view app_version = kAppVersion;
  std::string exported_at;  // as the caller passed it; never parsed
  std::string_view scope = kScopeAll;
  bool includes_learning_progress = true;
  BackupCounts counts;
  static constexpr std::string_view kRecordName = "BackupManifest";
  static constexpr auto record_fields() {
    return std::tuple{
        json::field("format", &BackupManifest::format),
        json::field("version", &BackupManifest::version),
        json::field("appVersion", &BackupManifest::app_version),
        json::field("exportedAt", &BackupManifest::exported_at),
        json::field("scope", &BackupManifest::scope),
        json::field("includesLearningProgress", &BackupManifest::includes_learning_progress),
        json::field("counts", &BackupManifest::counts)};
  }
};

struct BackupManifestFile {
  std::string format;
  std::uint32_t version = 0;
  std::string app_version;
  std::string exported_at;
  std::string scope;
  bool includes_learning_progress = false;
  BackupCounts counts;
  static constexpr std::string_view kRecordName = "BackupManifestFile";
  static constexpr auto record_fields() {
    return std::tuple{
        json::field("format", &BackupManifestFile::format),
        json::field("version", &BackupManifestFile::version),
        json::field("appVersion", &BackupManifestFile::app_version),
        json::field("exportedAt", &BackupManifestFile::exported_at),
        json::field("scope", &BackupManifestFile::scope),
        json::field("includesLearningProgress", &BackupManifestFile::includes_learning_progress),
        json::field("counts", &BackupManifestFile::counts)};
  }
  bool operator==(const BackupManifestFile&) const = default;
};

// The text of manifest.json.
std::string print_manifest(const BackupManifest& manifest);
// manifest.json's bytes back into the record, or the reader's error text.
Result<BackupManifestFile> read_manifest(std::string_view text);

}  // namespace korvan::backup

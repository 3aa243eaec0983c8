// A small backup built in memory: one of each record, three images, and the archive it makes.
// Tests change any part of it — records, manifest, entries — to make the archive they need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backup/manifest.h"
#include "backup/records.h"
#include "support/zip_builder.h"

namespace korvan::testing {

struct BackupFixture {
  std::string format = "korvan-learn-backup";
  std::uint32_t version = 2;
  std::string app_version = "0.1.3";
  std::string exported_at = "2024-05-01T10:00:00.000Z";
  std::string scope = "all";
  bool includes_learning_progress = true;
  std::optional<backup::BackupCounts> counts;  // the true counts when absent
  backup::BackupData data;
  std::map<std::string, std::string> images;  // entry name → bytes

  // Subject area sa1, decks d1 (in sa1, with a cover) and d2, note n1 with card c1 in d1,
  // card c2 without a note in d2, review r1, card image media/a.png, note image media/b.png,
  // cover deck-covers/c1.png.
  static BackupFixture sample();
  // The same records, scope "deck": deck d1 alone with what belongs to it.
  static BackupFixture sample_deck();
  // sample() and 4,000 more notes in deck d2, note<i> with card<i> and review<i> each: a
  // data.json of a few MiB, read and checked the ways a large backup is.
  static BackupFixture large();

  std::string manifest_text() const;
  // manifest.json, data.json, then the images.
  std::vector<ZipEntry> entries() const;
  void write(const std::filesystem::path& path) const { write_zip(path, entries()); }
};

}  // namespace korvan::testing

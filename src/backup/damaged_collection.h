// The restore's fallback when its safety backup cannot be written because the current
// collection is damaged (its database file unreadable, cut short, not a database, read-only or
// of a later program) or incomplete (an image file it names is missing): the collection is kept
// beside the data as it is, in a folder named with the restore's time, and the restore goes on.
// A damaged database file is moved there and an empty database takes its place; a readable one
// is copied. The image folders are linked (or copied) file by file, as the restore replaces them.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "result.h"

namespace korvan::backup {

struct DamagedCollectionPaths {
  std::filesystem::path database;
  std::filesystem::path card_media;
  std::filesystem::path deck_covers;
};

// Whether the safety backup's failure `export_error` comes of a damaged or incomplete
// collection, which keep_damaged_collection may set aside.
bool is_damaged_collection(const std::filesystem::path& database, const std::string& export_error);

// A collection kept aside. When this ends before the restore finished, a moved database file
// goes back to its place (over the empty one) and the folder goes: a failed restore leaves the
// learner the damaged file to see and rescue, not an empty collection.
class KeptCollection {
 public:
  KeptCollection(std::filesystem::path folder, std::filesystem::path moved_database)
      : folder_(std::move(folder)), moved_database_(std::move(moved_database)) {}
  KeptCollection(KeptCollection&& other) noexcept
      : folder_(std::move(other.folder_)),
        moved_database_(std::move(other.moved_database_)),
        armed_(std::exchange(other.armed_, false)) {}
  KeptCollection& operator=(KeptCollection&&) = delete;
  ~KeptCollection();

  const std::filesystem::path& folder() const { return folder_; }
  // The restore finished: the empty database holds its content now.
  void finished() { armed_ = false; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path moved_database_;  // the live path; empty when nothing was moved
  bool armed_ = true;
};

// Keeps the collection in "korvan-learn-damaged-<stamp>" beside the database file. On failure
// the database file is where it was.
Result<KeptCollection> keep_damaged_collection(const DamagedCollectionPaths& paths,
                                               const std::string& stamp);

}  // namespace korvan::backup

#include "storage/migrate.h"

#include <filesystem>
#include <system_error>

#include "storage/copy_directory.h"
#include "storage/database_snapshot.h"

namespace korvan::storage {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDatabaseFile = "korvan-learn.db";
constexpr const char* kMediaFolder = "media";
constexpr const char* kCoverFolder = "deck-covers";

Failure fill_new_root(const fs::path& database, const fs::path& media, const fs::path& covers,
                      const fs::path& root) {
  // Checked before anything is copied: a root inside an image folder would be copied into
  // itself.
  for (const auto& source : {media, covers}) {
    if (auto failure = check_copy_source(source, root)) return failure;
  }
  if (auto failure = copy_database_snapshot(database, root / kDatabaseFile)) {
    return "Datenbank konnte nicht kopiert werden: " + *failure;
  }
  if (auto failure = copy_directory(media, root / kMediaFolder)) return failure;
  return copy_directory(covers, root / kCoverFolder);
}

}  // namespace

Failure migrate_storage_files(const std::string& source_database, const std::string& source_media,
                              const std::string& source_covers, const std::string& target_root) {
  std::error_code error;
  if (!fs::is_regular_file(source_database, error)) {
    return "Quelldatenbank wurde nicht gefunden: " + source_database;
  }
  const fs::path root(target_root);
  // A dangling link there counts as existing: creating the folder would follow it.
  const auto existing = fs::symlink_status(root, error);
  if (!error && fs::exists(existing)) return "Der Zielordner existiert bereits: " + target_root;
  if (error && !is_missing(error)) {
    return with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);
  }
  fs::create_directories(root, error);
  if (error) return with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);

  auto failure = fill_new_root(source_database, source_media, source_covers, root);
  if (failure) {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  return failure;
}

}  // namespace korvan::storage

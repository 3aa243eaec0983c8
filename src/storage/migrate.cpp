#include "storage/migrate.h"

#include <filesystem>
#include <system_error>

#include "storage/copy_directory.h"
#include "storage/database_snapshot.h"
#include "storage/failure.h"

namespace korvan::storage {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDatabaseFile = "korvan-learn.db";
constexpr const char* kMediaFolder = "media";
constexpr const char* kCoverFolder = "deck-covers";

Result<void> fill_new_root(const fs::path& database, const fs::path& media, const fs::path& covers,
                           const fs::path& root) {
  // Checked before anything is copied: a root inside an image folder would be copied into
  // itself.
  for (const auto& source : {media, covers}) {
    if (auto result = check_copy_source(source, root); !result) return result;
  }
  if (auto result = copy_database_snapshot(database, root / kDatabaseFile); !result) {
    return Error{"Datenbank konnte nicht kopiert werden: " + result.error().text};
  }
  if (auto result = copy_directory(media, root / kMediaFolder); !result) return result;
  return copy_directory(covers, root / kCoverFolder);
}

}  // namespace

Result<void> migrate_storage_files(const std::string& source_database,
                                   const std::string& source_media,
                                   const std::string& source_covers,
                                   const std::string& target_root) {
  std::error_code error;
  if (!fs::is_regular_file(source_database, error)) {
    return Error{"Quelldatenbank wurde nicht gefunden: " + source_database};
  }
  const fs::path root(target_root);
  // A dangling link there counts as existing: creating the folder would follow it.
  const auto existing = fs::symlink_status(root, error);
  if (!error && fs::exists(existing)) {
    return Error{"Der Zielordner existiert bereits: " + target_root};
  }
  if (error && !is_missing(error)) {
    return with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);
  }
  fs::create_directories(root, error);
  if (error) return with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);

  auto result = fill_new_root(source_database, source_media, source_covers, root);
  if (!result) {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  return result;
}

}  // namespace korvan::storage

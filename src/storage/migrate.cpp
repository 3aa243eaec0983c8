#include "storage/migrate.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "storage/copy_directory.h"
#include "storage/database_snapshot.h"
#include "storage/failure.h"
#include "work_files.h"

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
    // What a killed move left there is its own, and goes; anything else stays untouched.
    if (!fs::is_directory(existing) || !is_unfinished_move(root)) {
      return Error{"Der Zielordner existiert bereits: " + target_root};
    }
    fs::remove_all(root, error);
    if (error) return Error{"Der Zielordner existiert bereits: " + target_root};
  } else if (error && !is_missing(error)) {
    return with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);
  }
  fs::create_directories(root, error);
  if (error) return with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);

  // The root is marked unfinished until the last file is in, and a note beside the source
  // database names it, so that after a kill the next start or a retry removes it.
  const std::string marker_name = move_marker_name(::getpid(), time_stamp());
  const fs::path marker = root / marker_name;
  const fs::path note = fs::path(source_database).parent_path() / move_note_name(marker_name);
  {
    std::ofstream(marker).put('\n');
    std::ofstream out(note);
    out << fs::absolute(root, error).string() << '\n';
  }
  auto result = fill_new_root(source_database, source_media, source_covers, root);
  if (result) {
    fs::remove(marker, error);
    if (error) result = with_error("KORVAN Dedod-Zielordner konnte nicht erstellt werden: ", error);
  }
  if (!result) {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::error_code ignored;
  fs::remove(note, ignored);
  return result;
}

}  // namespace korvan::storage

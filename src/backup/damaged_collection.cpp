#include "backup/damaged_collection.h"

#include <system_error>

#include "database/collection_check.h"
#include "database/schema.h"
#include "storage/database_snapshot.h"

namespace korvan::backup {
namespace {

namespace fs = std::filesystem;

Error failed(const std::string& what) {
  return Error{"Beschaedigte Sammlung konnte nicht beiseitegelegt werden: " + what};
}

// Every file below `source` into `target`, hard-linked where the file system allows it (the
// images stay where they are; only the names are new), else copied.
Result<void> link_folder(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (!fs::is_directory(source, error)) return {};
  fs::create_directories(target, error);
  if (error) return failed(target.string() + ": " + error.message());
  for (auto it = fs::recursive_directory_iterator(source, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(source);
    const fs::path place = target / relative;
    if (it->is_directory(error)) {
      fs::create_directories(place, error);
    } else if (it->is_regular_file(error)) {
      fs::create_hard_link(it->path(), place, error);
      if (error) {
        error.clear();
        fs::copy_file(it->path(), place, error);
      }
    }
    if (error) return failed(place.string() + ": " + error.message());
  }
  if (error) return failed(source.string() + ": " + error.message());
  return {};
}

// The database file and whatever SQLite keeps beside it, moved into `folder`.
Result<void> move_database(const fs::path& database, const fs::path& folder) {
  std::error_code error;
  fs::rename(database, folder / database.filename(), error);
  if (error) return failed(database.string() + ": " + error.message());
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side(database.native() + suffix);
    if (!fs::exists(side, error)) continue;
    fs::rename(side, folder / side.filename(), error);
    if (error) return failed(side.string() + ": " + error.message());
  }
  return {};
}

}  // namespace

KeptCollection::~KeptCollection() {
  if (!armed_) return;
  std::error_code error;
  if (!moved_database_.empty()) {
    fs::remove(moved_database_, error);
    fs::rename(folder_ / moved_database_.filename(), moved_database_, error);
    if (error) return;  // the folder still holds the only copy
  }
  // The collection is in its place as it was: the copies and links are not needed.
  fs::remove_all(folder_, error);
}

bool is_damaged_collection(const fs::path& database, const std::string& export_error) {
  if (database::check_collection_file(database)) return true;
  return export_error.starts_with("Backup unvollstaendig: ");
}

Result<KeptCollection> keep_damaged_collection(const DamagedCollectionPaths& paths,
                                               const std::string& stamp) {
  const fs::path folder = paths.database.parent_path() / ("korvan-learn-damaged-" + stamp);
  std::error_code error;
  if (fs::exists(folder, error) || !fs::create_directory(folder, error)) {
    return failed(folder.string() + (error ? ": " + error.message() : ""));
  }
  if (auto linked = link_folder(paths.card_media, folder / paths.card_media.filename()); !linked) {
    return linked.error();
  }
  if (auto linked = link_folder(paths.deck_covers, folder / paths.deck_covers.filename());
      !linked) {
    return linked.error();
  }
  if (!database::check_collection_file(paths.database)) {
    // Readable: a copy is kept, and the restore writes into the file itself.
    if (auto copied =
            storage::copy_database_snapshot(paths.database, folder / paths.database.filename());
        !copied) {
      return failed(copied.error().text);
    }
    return KeptCollection(folder, {});
  }
  if (auto moved = move_database(paths.database, folder); !moved) return moved.error();
  if (auto created = database::create_collection_database(paths.database); !created) {
    // Put the damaged file back rather than leave the learner without one.
    fs::remove(paths.database, error);
    fs::rename(folder / paths.database.filename(), paths.database, error);
    return created.error();
  }
  return KeptCollection(folder, paths.database);
}

}  // namespace korvan::backup

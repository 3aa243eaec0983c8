/*
 * Deletes the two files SQLite may keep beside a database; missing ones and failures pass
 * silently.
 */
#include "storage/sidecars.h"

#include <system_error>

namespace korvan::storage {

void remove_sqlite_sidecars(const std::filesystem::path& database) {
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(database.native() + suffix), ignored);
  }
}

}  // namespace korvan::storage

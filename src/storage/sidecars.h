#pragma once

#include <filesystem>

namespace korvan::storage {

// Deletes the database's "-wal" and "-shm" files; a file that is not there (or cannot be
// deleted) is no failure. Before a database file is replaced, so that SQLite never pairs the
// new file with the old one's journal.
void remove_sqlite_sidecars(const std::filesystem::path& database);

}  // namespace korvan::storage

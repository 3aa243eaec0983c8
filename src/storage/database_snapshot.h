#pragma once

#include <filesystem>

#include "result.h"

namespace korvan::storage {

// Writes what is committed in `source` into the new file `target` through SQLite's online
// backup, in one step under one read lock: a writer on another connection can neither tear
// the copy nor be half in it (a byte copy of the file can be both), and content still in the
// source's write-ahead log comes along. On failure `target` is removed again; the failure is
// SQLite's error text alone.
Result<void> copy_database_snapshot(const std::filesystem::path& source,
                                    const std::filesystem::path& target);

}  // namespace korvan::storage

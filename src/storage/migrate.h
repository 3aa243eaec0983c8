#pragma once

#include <string>

#include "result.h"

namespace korvan::storage {

// Copies the database and both image folders into the new storage root `target_root`, which
// must not exist yet. The sources are never changed; on failure the new root is removed again.
Result<void> migrate_storage_files(const std::string& source_database,
                                   const std::string& source_media,
                                   const std::string& source_covers,
                                   const std::string& target_root);

}  // namespace korvan::storage

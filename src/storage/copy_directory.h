#pragma once

#include <filesystem>

#include "result.h"

namespace korvan::storage {

// Refuses a copy of `source` into `target` (an existing folder) that would reach `target`
// itself, or run in a circle, when the tree is walked the way the copy walks it (following
// links): the copy would copy into itself without end.
Result<void> check_copy_source(const std::filesystem::path& source,
                               const std::filesystem::path& target);

// Copies the folder `source` into `target` (created with its parents), recursively, following
// links; files of the same name are overwritten, files only in `target` stay. A source that
// does not exist copies nothing; any other failure to read it fails the copy.
Result<void> copy_directory(const std::filesystem::path& source,
                            const std::filesystem::path& target);

}  // namespace korvan::storage

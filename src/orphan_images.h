// Image files no stored row names: a note save or a cover pick killed after its file was
// written and before its row committed leaves one (or the writer's temporary file of it).
// Removed at start, before the page runs, with care: only the program's own file names (a UUID
// and an image extension) directly in the layout's media and cover folders, only when the
// database can be read and names every image it refers to, and only files older than `min_age`
// (another program instance on the same folders may be between writing a file and committing
// its row).
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "access/storage_layout.h"

namespace korvan {

std::vector<std::filesystem::path> remove_orphan_images(const access::StorageLayout& layout,
                                                        std::chrono::seconds min_age);

}  // namespace korvan

// One file copied, content and permission bits, with the system's own error when it fails.
// (The standard library's copy reports a copy cut short by a full disk as an input/output
// error.)
#pragma once

#include <filesystem>
#include <system_error>

namespace korvan::storage {

// Replaces `target` by a copy of `source`; an empty error code on success.
std::error_code copy_file_contents(const std::filesystem::path& source,
                                   const std::filesystem::path& target);

}  // namespace korvan::storage

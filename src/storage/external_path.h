#pragma once

#include <string>
#include <string_view>

#include "result.h"

namespace korvan::storage {

// The path as text to show, copy and reveal: unchanged when it is valid UTF-8, otherwise with
// every ill-formed sequence replaced by U+FFFD.
Result<std::string> resolve_storage_path_for_external_access(const std::string& path);

}  // namespace korvan::storage

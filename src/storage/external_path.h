#pragma once

#include <string>
#include <string_view>

namespace korvan::storage {

// The path as text to show, copy and reveal: unchanged when it is valid UTF-8, otherwise with
// every ill-formed sequence replaced by U+FFFD.
std::string resolve_storage_path_for_external_access(std::string_view path);

}  // namespace korvan::storage

/*
 * Hands the path straight to shell::valid_utf8 and adds no check of its own.
 */
#include "storage/external_path.h"

#include "shell/text_codec.h"

namespace korvan::storage {

Result<std::string> resolve_storage_path_for_external_access(const std::string& path) {
  return shell::valid_utf8(path);
}

}  // namespace korvan::storage

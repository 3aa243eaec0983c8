#include "storage/external_path.h"

#include "shell/text_codec.h"

namespace korvan::storage {

std::string resolve_storage_path_for_external_access(std::string_view path) {
  return shell::valid_utf8(path);
}

}  // namespace korvan::storage

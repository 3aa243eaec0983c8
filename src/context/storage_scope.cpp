#include "context/storage_scope.h"

#include <cstdio>

namespace korvan {

std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app) {
  const auto stored = access::stored_data_root(app.folders());
  if (!stored.refused.empty()) {
    std::fprintf(stderr, "storage settings: ignoring %s: %s; the default storage is used\n",
                 (app.folders().data / kStorageBootstrapFile).c_str(), stored.refused.c_str());
  }
  if (!stored.root) return {};
  return {{*stored.root, true}};
}

}  // namespace korvan

#include "context/storage_scope.h"

#include <cstdio>

#include "access/path_checks.h"

namespace korvan {

std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app) {
  const auto stored = access::stored_data_root(app.folders());
  if (!stored.root || !access::storage_root_vouched(*stored.root)) return {};
  return {{*stored.root, true}};
}

bool saved_scope_serves(const shell::Application& app, const shell::FileScope::Entry& entry) {
  const auto stored = access::stored_data_root(app.folders());
  return stored.root && entry.recursive &&
         shell::resolve_links(entry.path) == shell::resolve_links(*stored.root);
}

void report_refused_storage_root(const shell::Application& app) {
  const auto stored = access::stored_data_root(app.folders());
  if (!stored.refused.empty()) {
    std::fprintf(stderr, "storage settings: ignoring %s: %s; the default storage is used\n",
                 (app.folders().data / kStorageBootstrapFile).c_str(), stored.refused.c_str());
  }
}

}  // namespace korvan

#include "context/storage_scope.h"

#include <cstdio>

#include "access/path_checks.h"

namespace korvan {

std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app) {
  const auto stored = access::stored_data_root(app.folders());
  if (!stored.root || !access::storage_root_vouched(*stored.root)) return {};
  // A damaged collection opens only its database file to the page, for the page to find it
  // there and name it; the folder joins once a restore has put a collection in its place.
  if (stored.damaged) return {{*stored.root / access::kDatabaseFile, false}};
  return {{*stored.root, true}};
}

bool saved_scope_serves(const shell::Application& app, const shell::FileScope::Entry& entry) {
  const auto stored = access::stored_data_root(app.folders());
  return stored.root && !stored.damaged && entry.recursive &&
         shell::resolve_links(entry.path) == shell::resolve_links(*stored.root);
}

void report_refused_storage_root(const shell::Application& app) {
  const auto stored = access::stored_data_root(app.folders());
  if (!stored.refused.empty()) {
    std::fprintf(stderr, "storage settings: ignoring %s: %s; the default storage is used\n",
                 (app.folders().data / kStorageBootstrapFile).c_str(), stored.refused.c_str());
  } else if (stored.damaged) {
    std::fprintf(stderr, "storage settings: the collection in %s is damaged; it is not opened\n",
                 stored.root->c_str());
  }
}

}  // namespace korvan

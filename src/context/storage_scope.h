// The storage folder the user chose lies outside the default file scope. It is reachable while
// the settings name it and the program put the collection there (access::vouch_storage_root):
// from the start when it was in force then, after a move once the move has filled it and the
// settings name it; a cancelled or failed move, or the return to the default folders, leaves
// it out again.
#pragma once

#include <vector>

#include "access/storage_layout.h"
#include "shell/application.h"

namespace korvan {

using access::kStorageBootstrapFile;

// The chosen storage folder with everything below it, when the settings name one that holds
// the storage layout (access::unusable_data_root) and the program vouches for it; only its
// database file while that file is damaged (access::StoredRoot::damaged). Asked at
// every check of a path outside the fixed scope (shell::Builder::follow_scope).
std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app);

// Whether a saved scope entry still serves at start: only the storage folder in force, with
// everything below it (a folder picked for a move in an older version, or any old pick, goes).
bool saved_scope_serves(const shell::Application& app, const shell::FileScope::Entry& entry);

// Logs once at start why a storage folder the settings name is not used, or that its
// collection is damaged.
void report_refused_storage_root(const shell::Application& app);

}  // namespace korvan

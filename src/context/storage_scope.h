// The storage folder the user chose lies outside the default file scope; it is reachable from
// the start, before the page has read its settings.
#pragma once

#include <vector>

#include "access/storage_layout.h"
#include "shell/application.h"

namespace korvan {

using access::kStorageBootstrapFile;

// The chosen storage folder with everything below it, when the settings name one that holds
// the storage layout (access::unusable_data_root). Any other named folder is left out, and why
// is logged: the page writes those settings, and "/" there must not open everything to it.
std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app);

}  // namespace korvan

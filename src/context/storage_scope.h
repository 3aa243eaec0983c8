// The storage folder the user chose lies outside the default file scope; it is reachable from
// the start, before the page has read its settings.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "shell/application.h"

namespace korvan {

// In the data folder: the storage settings, whose `dataRoot` names the chosen folder.
inline constexpr const char* kStorageBootstrapFile = "storage-bootstrap.json";

// The chosen storage folder, when the settings name an absolute one.
std::optional<std::filesystem::path> custom_storage_root(const shell::UserFolders& folders);

// The chosen storage folder with everything below it, when the settings name an absolute one.
std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app);

}  // namespace korvan

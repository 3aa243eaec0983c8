#include "context/storage_scope.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "shell/file_io.h"

namespace korvan {

std::optional<std::filesystem::path> custom_storage_root(const shell::UserFolders& folders) {
  namespace fs = std::filesystem;
  using nlohmann::json;
  const auto file = folders.data / kStorageBootstrapFile;
  json settings;
  try {
    const auto text = shell::read_file_if_present(file);
    if (!text) return std::nullopt;
    settings = json::parse(*text, nullptr, false);
  } catch (const shell::FileError& error) {
    std::fprintf(stderr, "storage settings: ignoring %s: %s\n", file.c_str(), error.what());
    return std::nullopt;
  }
  if (!settings.is_object()) {
    if (settings.is_discarded()) {
      std::fprintf(stderr, "storage settings: ignoring %s: not valid JSON\n", file.c_str());
    }
    return std::nullopt;
  }
  const auto root = settings.value("dataRoot", json());
  if (!root.is_string()) return std::nullopt;
  const auto& text = root.get_ref<const std::string&>();
  const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank || !fs::path(text).is_absolute()) return std::nullopt;
  return fs::path(text);
}

std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app) {
  const auto root = custom_storage_root(app.folders());
  if (!root) return {};
  return {{*root, true}};
}

}  // namespace korvan

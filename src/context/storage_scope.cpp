#include "context/storage_scope.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "shell/file_io.h"

namespace korvan {

std::vector<shell::FileScope::Entry> storage_folder_scope(const shell::Application& app) {
  namespace fs = std::filesystem;
  using nlohmann::json;
  const auto file = app.folders().data / kStorageBootstrapFile;
  json settings;
  try {
    const auto text = shell::read_file_if_present(file);
    if (!text) return {};
    settings = json::parse(*text, nullptr, false);
  } catch (const shell::FileError& error) {
    std::fprintf(stderr, "storage settings: ignoring %s: %s\n", file.c_str(), error.what());
    return {};
  }
  if (!settings.is_object()) {
    if (settings.is_discarded()) {
      std::fprintf(stderr, "storage settings: ignoring %s: not valid JSON\n", file.c_str());
    }
    return {};
  }
  const auto root = settings.value("dataRoot", json());
  if (!root.is_string()) return {};
  const auto& text = root.get_ref<const std::string&>();
  const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank || !fs::path(text).is_absolute()) return {};
  return {{fs::path(text), true}};
}

}  // namespace korvan

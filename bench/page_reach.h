// The commands check every path against the application they run in; a benchmark calls them
// without one, so this stands in: `root` is the storage location in force, and it and the
// folders given are reachable as a whole, as folders the user picked.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <system_error>

#include "access/path_checks.h"
#include "shell/file_scope.h"

namespace bench {

class StorageRoot {
 public:
  StorageRoot(const std::filesystem::path& root,
              std::initializer_list<std::filesystem::path> picked = {})
      : folders_(folders_beside(root)),
        scope_(patterns(root, picked), folders_),
        reach_(scope_, folders_) {
    std::filesystem::create_directories(folders_.data);
    std::ofstream(folders_.data / korvan::access::kStorageBootstrapFile)
        << nlohmann::json{{"dataRoot", root.string()}}.dump();
  }
  StorageRoot(const StorageRoot&) = delete;
  StorageRoot& operator=(const StorageRoot&) = delete;
  // The folders beside the root are the benchmark's own: none is left in the temp folder.
  ~StorageRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(folders_.home, ignored);
  }

 private:
  // The program's own folders, beside the root (never inside it: a root holding them is refused).
  static shell::UserFolders folders_beside(const std::filesystem::path& root) {
    const auto base = root.parent_path() / (root.filename().string() + ".program");
    shell::UserFolders folders;
    folders.home = base;
    folders.config = base / "config";
    folders.data = folders.local_data = base / "data";
    folders.cache = base / "cache";
    folders.log = base / "data" / "logs";
    return folders;
  }

  static shell::FileAccessScope patterns(const std::filesystem::path& root,
                                         std::initializer_list<std::filesystem::path> picked) {
    shell::FileAccessScope scope;
    scope.allow.push_back({(root / "**").string()});
    for (const auto& folder : picked) scope.allow.push_back({(folder / "**").string()});
    return scope;
  }

  shell::UserFolders folders_;
  shell::FileScope scope_;
  korvan::access::PageReach reach_;
};

}  // namespace bench

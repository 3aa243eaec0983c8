// Where the collection lives, as the backend knows it: the database file and the two image
// folders, in the default per-user folders or together below the data root the user chose.
// The chosen root is read from the bootstrap file on every call, so a move takes effect at once,
// and it is used only when it passes the checks below: the page writes that file, and a root
// such as "/" would otherwise open everything to it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell/user_folders.h"

namespace korvan::access {

// In the data folder: the storage settings, whose `dataRoot` names the chosen folder.
inline constexpr const char* kStorageBootstrapFile = "storage-bootstrap.json";
inline constexpr const char* kDatabaseFile = "korvan-learn.db";
inline constexpr const char* kMediaFolder = "media";
inline constexpr const char* kCoverFolder = "deck-covers";

struct StorageLayout {
  std::filesystem::path root;  // empty in the default layout
  std::filesystem::path database;
  std::filesystem::path media;
  std::filesystem::path covers;
};

StorageLayout default_layout(const shell::UserFolders& folders);

// Why `root` may not serve as the data root, or nullopt when it may: it must be an absolute,
// usable path (shell::unusable_path_text) to an existing folder that holds the storage layout's
// database file (a regular file, not a link: an empty or SQLite database, or a damaged one, see
// StoredRoot::damaged), and neither a system folder, nor
// one of the program's own folders or the home folder, nor a folder that holds any of them.
std::optional<std::string> unusable_data_root(const std::filesystem::path& root,
                                              const shell::UserFolders& folders);

// What the bootstrap file says.
struct StoredRoot {
  std::optional<std::filesystem::path> root;  // an accepted root
  std::string refused;                        // why a named root is not used (else empty)
  // The accepted root's database file is unreadable or no database. The root stays in force, so
  // that the damage is named for it and a restore can replace the file (keeping it aside); it
  // is not passed over for the default location, which would greet the learner as new.
  bool damaged = false;
};
StoredRoot stored_data_root(const shell::UserFolders& folders);

// The layout in force: below the stored root when it is accepted, else the default one.
StorageLayout current_layout(const shell::UserFolders& folders);

}  // namespace korvan::access

// The checks every backend command makes on the paths the page sends, before it touches a file:
// the backend trusts no path because the page sent it. A path must first be usable
// (shell::unusable_path_text: no NUL byte, valid UTF-8), absolute and free of "." and ".."
// parts; then it must be one of the storage layout the backend itself knows (its database file
// or image folders, access/storage_layout.h), or a file the page may reach anyway: one the user
// picked through a dialog, or one inside the program's own folders (the file scope's entries,
// its denied paths excluded, links resolved).
//
// The application is attached once it is built (PageReach); without one, every check refuses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "access/storage_layout.h"
#include "result.h"
#include "shell/application.h"

namespace korvan::access {

// Makes `app`'s folders and file scope what the checks measure against, while it lives; the
// one attached before comes back after it (tests build one application after another).
class PageReach {
 public:
  explicit PageReach(const shell::Application& app);
  // The same for a file scope and folders of one's own (a benchmark has no application).
  PageReach(const shell::FileScope& scope, const shell::UserFolders& folders);
  ~PageReach();
  PageReach(const PageReach&) = delete;
  PageReach& operator=(const PageReach&) = delete;

 private:
  const shell::FileScope* previous_scope_ = nullptr;
  shell::UserFolders previous_folders_;
  std::vector<std::filesystem::path> previous_vouched_;
};

// `path` as a path, when it is usable, absolute and has no "." or ".." part.
Result<std::filesystem::path> plain_path(const std::string& path);

// The database file, media folder and cover folder of the layout in force, or of the default
// one (which the page may open at any time, see page_database_gate): the path given must name
// that very file or folder.
Result<std::filesystem::path> layout_database(const std::string& path);
Result<std::filesystem::path> layout_media_folder(const std::string& path);
Result<std::filesystem::path> layout_cover_folder(const std::string& path);

// The same for the default layout, whatever layout is in force: the targets of the move back.
Result<std::filesystem::path> default_database(const std::string& path);
Result<std::filesystem::path> default_media_folder(const std::string& path);
Result<std::filesystem::path> default_cover_folder(const std::string& path);

// The media folder of the layout whose database file `database_path` names (checked as
// layout_database does).
Result<std::filesystem::path> media_folder_of_database(const std::string& database_path);

// True while a chosen data root is in force.
bool custom_layout_in_force();

// The SQL plugin's gate (shell::DatabaseGate): the page opens the database file of the layout
// in force, or the default one, and no other file.
std::optional<std::string> page_database_gate(const shell::Application& app,
                                              const std::filesystem::path& file);

// A file or folder the page may reach: picked by the user through a dialog (or below a folder
// picked so), or inside the program's own folders. It need not exist yet.
Result<std::filesystem::path> reachable_path(const std::string& path);

// Where a storage move may make its new root: directly inside a folder the user picked in a
// folder dialog (shell::FileScope::note_folder_pick), or where the page may reach anyway.
Result<std::filesystem::path> move_target(const std::string& path);

// A storage folder the program itself put the collection in: the one in force when the
// application was attached, or one a move filled in this run. The file scope opens the stored
// root only when it is one of these (context/storage_scope.h), since the page writes the
// settings that name it.
void vouch_storage_root(const std::filesystem::path& root);
bool storage_root_vouched(const std::filesystem::path& root);

}  // namespace korvan::access

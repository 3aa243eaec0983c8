// Which paths the file-system plugin may touch: the context's patterns with their variables
// replaced by the real folders, plus what the user opened to the program at run time.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/context.h"
#include "shell/user_folders.h"

namespace shell {

// Lexically normalised absolute form of `path`; relative paths are refused (nullopt) unless a
// base folder is given. ".." that climbs above the base is refused too.
std::optional<std::filesystem::path> normalize_path(const std::filesystem::path& path,
                                                    const std::filesystem::path& base = {});

// `path` (absolute) with every symbolic link in it replaced by what it points to, the last part
// included, and whether or not the target exists: a dangling link that points outside the scope
// must not count as inside it.
std::filesystem::path resolve_links(const std::filesystem::path& path);

// Why `path` (links resolved) may never be opened with everything below it, or nullopt when it
// may: the root folder, a system folder or one inside it, and the home folder or a folder that
// holds it. A folder inside the home folder is never a system folder (some systems keep homes
// below /var).
std::optional<std::string> broad_folder(const std::filesystem::path& path,
                                        const UserFolders& folders);

class FileScope {
 public:
  struct Entry {
    std::filesystem::path path;
    bool recursive = false;  // everything below `path`, not only `path` itself
  };
  using ExtensionListener = std::function<void(const Entry&)>;
  // Entries that hold for as long as the program says so, asked at every check.
  using LiveEntries = std::function<std::vector<Entry>()>;

  FileScope(const FileAccessScope& patterns, const UserFolders& folders);

  // True when `path` (absolute) lies in the scope. Symbolic links are resolved (resolve_links),
  // so a link inside the scope cannot lead outside it, dangling or not. A path with a NUL byte
  // or one that is not UTF-8 (unusable_path_text) never does.
  bool allows(const std::filesystem::path& path) const;
  // Where `path` (absolute, links already resolved by resolve_links) lies in the scope: the
  // folder granted as a whole that holds it (the deepest such), and the part below it; for a
  // path granted as itself, its parent folder and its name. Nullopt when it is not allowed.
  struct Placement {
    std::filesystem::path folder;
    std::filesystem::path below;
    bool in_granted_folder = false;  // below a folder granted as a whole, not granted by name
  };
  std::optional<Placement> place(const std::filesystem::path& resolved) const;
  // True when a denied path lies at or below `path` (removing it would remove that too).
  bool holds_denied(const std::filesystem::path& path) const;

  // Takes `entry` out of the scope for good, whatever allows it: the shell's own state files.
  void deny(const Entry& entry);

  // Extends the scope at run time and tells the listener (which persists extensions). An entry
  // that is not absolute or whose path is unusable (unusable_path_text) is left out, here and
  // in restore, and so is a broad folder (broad_folder) asked for with everything below it.
  void allow(const Entry& entry);
  // Extends without telling the listener: for this run only (a file picked in a dialog), or
  // restoring saved extensions.
  void restore(const Entry& entry);
  void on_extension(ExtensionListener listener);
  // Entries asked for at every check, after the fixed ones; the same rules hold for them.
  void follow(LiveEntries live);

  // A folder the user picked in a folder dialog. It opens nothing by itself: the flow it was
  // picked for (a storage move) makes its own folder inside and opens that once it finished.
  void note_folder_pick(const std::filesystem::path& folder);
  bool folder_picked(const std::filesystem::path& folder) const;

 private:
  bool matches(const std::filesystem::path& path) const;
  // The entry with its path resolved, or nullopt when it may not enter (see allow).
  std::optional<Entry> admissible(const Entry& entry) const;

  UserFolders folders_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<Entry> denied_;
  std::vector<std::filesystem::path> folder_picks_;
  ExtensionListener listener_;
  LiveEntries live_;
};

}  // namespace shell

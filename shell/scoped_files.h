// Files the page names, opened so that the file used is the file the scope check saw: the
// granted folder that holds it is opened once, and everything below it is walked from there
// without following a single link (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, or
// O_NOFOLLOW at each step where the kernel has no openat2). A link swapped in between the check
// and the open fails the open; a file with more than one hard link inside a granted folder is
// refused, since the name a link was planted under says nothing of where its content lives.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/file_scope.h"
#include "shell/unique_fd.h"

namespace shell {

// The folder a path names a file in, opened, and the file's name in it.
struct ScopedLocation {
  UniqueFd folder;
  std::string name;
  bool in_granted_folder = false;
  std::filesystem::path shown;  // the path as the page gave it, for errors
};

// `path` (absolute, lexically normal) located in the scope. Throws FileError when the scope
// does not hold it or its folder cannot be opened without following a link.
ScopedLocation locate_in_scope(const FileScope& scope, const std::filesystem::path& path);

// The file at `location`, opened with `flags` (O_NOFOLLOW and O_CLOEXEC added; `mode` when it
// is created) and checked on the open file: a regular file, and with one link only when it lies
// in a granted folder. Throws FileError.
UniqueFd open_scoped_file(const ScopedLocation& location, int flags, mode_t mode = 0666);

// The whole file the page names, read from the opened file. Throws FileError.
std::string read_scoped_file(const FileScope& scope, const std::filesystem::path& path);

}  // namespace shell

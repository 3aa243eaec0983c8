/*
 * Opens files inside the granted scope without following links, so that what was checked is what
 * gets opened. A path is first resolved and placed in the scope, then its folder is opened as a
 * descriptor, and the file is opened by name relative to that. A link swapped in between these
 * steps makes the open fail instead of leading elsewhere.
 */
#include "shell/scoped_files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <utility>

#include "shell/file_io.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// openat2 without following any link; -1 with errno ENOSYS where the kernel lacks it.
int open_without_links(int at, const char* path, int flags, mode_t mode, bool beneath) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  // openat2 rejects a nonzero mode with EINVAL when nothing is to be created.
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | (beneath ? RESOLVE_BENEATH : 0);
  for (;;) {
    const long fd = ::syscall(SYS_openat2, at, path, &how, sizeof how);
    if (fd >= 0 || errno != EINTR) return static_cast<int>(fd);
  }
}

// The same, one part at a time, each opened with O_NOFOLLOW: a link anywhere fails the walk.
int walk_without_links(int at, const fs::path& path, int flags, mode_t mode) {
  // Owns the folder reached so far, while from only borrows its descriptor; from starts as the
  // caller's, which must not be closed here.
  UniqueFd current;
  int from = at;
  if (path.is_absolute()) {
    current = UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current) return -1;
    from = current.get();
  }
  const fs::path relative = path.relative_path();
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    if (part->empty()) continue;
    if (*part == "." || *part == "..") {
      errno = EXDEV;  // as openat2 refuses a walk that could leave its folder
      return -1;
    }
    const bool last = std::next(part) == relative.end();
    // Folders on the way are opened only as places to walk from; the caller's flags and mode apply
    // to the last part alone.
    const int fd =
        last ? ::openat(from, part->c_str(), flags | O_NOFOLLOW, mode)
             : ::openat(from, part->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (!last && errno == ENOTDIR) errno = ELOOP;  // a link where a folder was
      return -1;
    }
    if (last) return fd;
    // The child is already open, so closing its parent by this assignment is fine.
    current = UniqueFd(fd);
    from = current.get();
  }
  // No part at all: the folder itself.
  return ::openat(from, ".", flags, mode);
}

int open_no_links(int at, const fs::path& path, int flags, mode_t mode, bool beneath) {
  // Remembers a missing openat2 for the whole process. Threads that race here each get ENOSYS and
  // fall back by themselves.
  static std::atomic<bool> has_openat2{true};
  if (has_openat2) {
    const int fd = open_without_links(at, path.c_str(), flags, mode, beneath);
    if (fd >= 0 || errno != ENOSYS) return fd;
    has_openat2 = false;
  }
  return walk_without_links(at, path, flags, mode);
}

FileError refused(const fs::path& path, const char* why) {
  return FileError("forbidden path: " + path.string() + " (" + why + ")");
}

}  // namespace

// With /data granted, /data/a/b.txt yields a descriptor for /data/a and the name b.txt; the file
// itself need not be opened yet.
ScopedLocation locate_in_scope(const FileScope& scope, const fs::path& path) {
  const auto placement = scope.place(resolve_links(path));
  if (!placement) throw FileError("forbidden path: " + path.string());
  const fs::path below = placement->below;
  if (below.empty() || below.filename().empty()) throw refused(path, "not a file");
  // The granted folder is an absolute path, which RESOLVE_BENEATH would refuse, so only the second
  // open, relative to this one, uses it.
  UniqueFd granted(
      open_no_links(AT_FDCWD, placement->folder, O_PATH | O_DIRECTORY | O_CLOEXEC, 0, false));
  if (!granted) throw os_error("open folder", path, errno);
  ScopedLocation location{{}, below.filename().string(), placement->in_granted_folder, path};
  if (below.has_parent_path()) {
    location.folder = UniqueFd(open_no_links(granted.get(), below.parent_path(),
                                             O_PATH | O_DIRECTORY | O_CLOEXEC, 0, true));
    if (!location.folder) {
      if (errno == ELOOP || errno == EXDEV) throw refused(path, "a link on the way");
      throw os_error("open folder", path, errno);
    }
  } else {
    location.folder = std::move(granted);
  }
  return location;
}

UniqueFd open_scoped_file(const ScopedLocation& location, int flags, mode_t mode) {
  // Nothing happens to the file before the checks: no truncation, and no wait on a pipe.
  const bool truncate = (flags & O_TRUNC) != 0;
  UniqueFd fd(::openat(location.folder.get(), location.name.c_str(),
                       (flags & ~O_TRUNC) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode));
  if (!fd) {
    if (errno == ELOOP) throw refused(location.shown, "a link");
    throw os_error("open file", location.shown, errno);
  }
  // Asks the open descriptor, not the path, so the answer concerns the very file that is returned.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw os_error("open file", location.shown, errno);
  if (!S_ISREG(info.st_mode)) throw refused(location.shown, "not a regular file");
  // Another hard link may lie outside the granted folder, and opening by path cannot tell.
  if (location.in_granted_folder && info.st_nlink > 1) {
    throw refused(location.shown, "a file with more than one hard link");
  }
  // O_NONBLOCK was added for the open alone, so it is removed unless the caller asked for it.
  if ((flags & O_NONBLOCK) == 0)
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  // The held-back truncation happens only now, so a refused file keeps its content.
  if (truncate && ::ftruncate(fd.get(), 0) != 0)
    throw os_error("write file", location.shown, errno);
  return fd;
}

std::string read_scoped_file(const FileScope& scope, const fs::path& path) {
  const auto location = locate_in_scope(scope, path);
  const auto fd = open_scoped_file(location, O_RDONLY);
  return read_whole_fd(fd.get(), path);
}

}  // namespace shell

/*
 * Reads whole files and replaces files atomically, reporting failures as FileError with the path
 * and the system's reason. A write goes to a temporary file in the target's own folder, is flushed
 * to disk and is then renamed over the target, so a reader sees the old content or the new, never
 * a mixture. If a step before the rename fails, TemporaryFile removes the leftover and the target
 * keeps its content.
 */
#include "shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "shell/unique_fd.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Removes a temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  // The folder descriptor is borrowed and must stay open as long as this object. An empty name
  // means there is nothing to remove.
  TemporaryFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~TemporaryFile() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }
  void keep() { name_.clear(); }

 private:
  int folder_;
  std::string name_;
};

}  // namespace

FileError os_error(std::string_view action, const fs::path& path, const std::error_code& error) {
  return FileError("failed to " + std::string(action) + " at path: " + path.string() +
                   " with error: " + error.message() + " (os error " +
                   std::to_string(error.value()) + ")");
}

FileError os_error(std::string_view action, const fs::path& path, int error) {
  return os_error(action, path, std::error_code(error, std::generic_category()));
}

void write_all(int fd, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw os_error("write file", path, errno);
    }
    // A write may take only part of the data: if 4 of 10 bytes were written, the loop goes on with
    // the remaining 6. A call interrupted by a signal is repeated.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string read_whole_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) throw os_error("open file", path, errno);
  return read_whole_fd(fd.get(), path);
}

// Reads from the descriptor's current position and leaves it open for the caller.
std::string read_whole_fd(int fd, const fs::path& path) {
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // The size only saves reallocations. The loop below still reads to the end, since a file can
    // grow meanwhile or report size 0, as many under /proc do.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw os_error("read file", path, errno);
    }
    if (count == 0) return bytes;
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

std::optional<std::string> read_file_if_present(const fs::path& path) {
  // Only ENOENT counts as absent. Other failures go on to read_whole_file, which throws with the
  // reason, so an unreadable file is not mistaken for a missing one.
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return std::nullopt;
  return read_whole_file(path);
}

void write_file_atomically(const fs::path& path, std::string_view bytes) {
  // Through a link, the file it names is replaced, not the link.
  fs::path target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code error;
    target = fs::weakly_canonical(path, error);
    if (error) throw os_error("write file", path, error);
  }

  // A bare file name has no parent and belongs to the current folder. The open folder descriptor
  // keeps the temporary file and the rename in the same folder, even if its path is renamed
  // meanwhile.
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  UniqueFd folder(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder) throw os_error("write file", path, errno);
  write_file_atomically_at(folder.get(), target.filename().string(), bytes, path);
}

void write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                              const fs::path& path) {
  // The process id separates processes and the counter separates threads and calls: "conf" in
  // process 1234 first gives ".conf.1234-0.tmp". O_EXCL refuses a name that already exists, and
  // the loop then tries the next number.
  static std::atomic<unsigned> counter{0};
  std::optional<TemporaryFile> temporary;
  UniqueFd fd;
  while (!fd) {
    temporary.emplace(folder, "." + name + "." + std::to_string(::getpid()) + "-" +
                                  std::to_string(counter++) + ".tmp");
    fd = UniqueFd(::openat(folder, temporary->name().c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd) {
      // Saved at once, before another call can change errno. The keep() below must come before the
      // next emplace or the throw, as either destroys the object and would delete a file that
      // belongs to someone else.
      const int reason = errno;
      temporary->keep();  // not ours to remove
      if (reason != EEXIST) throw os_error("write file", path, reason);
    }
  }
  // The rename puts a new file in place, so the old file's permission bits are copied to it first.
  // A new name keeps 0666 less the umask.
  struct stat existing {};
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(existing.st_mode)) {
    ::fchmod(fd.get(), existing.st_mode & 07777);
  }
  write_all(fd.get(), bytes, path);
  // The content must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an empty or partial file.
  if (::fsync(fd.get()) != 0) throw os_error("write file", path, errno);
  fd.reset();
  if (::renameat(folder, temporary->name().c_str(), folder, name.c_str()) != 0) {
    throw os_error("write file", path, errno);
  }
  temporary->keep();
}

}  // namespace shell

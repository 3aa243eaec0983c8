#include "storage/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "shell/unique_fd.h"

namespace korvan::storage {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// The rest of `from` into `to` through a buffer.
std::error_code copy_by_reading(int from, int to) {
  char buffer[1 << 16];
  while (true) {
    const ssize_t read = ::read(from, buffer, sizeof buffer);
    if (read < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (read == 0) return {};
    for (ssize_t done = 0; done < read;) {
      const ssize_t written = ::write(to, buffer + done, static_cast<std::size_t>(read - done));
      if (written < 0) {
        if (errno == EINTR) continue;
        return last_error();
      }
      done += written;
    }
  }
}

// Everything of `from` into `to`, then `from`'s permission bits.
std::error_code copy_into(int from, int to) {
  // In the kernel where it can; through a buffer where the file systems do not allow it.
  while (true) {
    const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
    if (copied == 0) break;
    if (copied > 0 || errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP &&
        errno != EPERM) {
      return last_error();
    }
    if (auto error = copy_by_reading(from, to)) return error;
    break;
  }
  struct stat info {};
  if (::fstat(from, &info) != 0 || ::fchmod(to, info.st_mode & 07777) != 0) return last_error();
  return {};
}

}  // namespace

std::error_code copy_file_contents(const std::filesystem::path& source,
                                   const std::filesystem::path& target) {
  shell::UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from) return last_error();
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (to < 0) return last_error();
  std::error_code error = copy_into(from.get(), to);
  // A network file system may report a full disk only when the file is closed.
  if (::close(to) != 0 && !error) error = last_error();
  return error;
}

}  // namespace korvan::storage

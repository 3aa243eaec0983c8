// Reading and writing whole files, with errors worded for the page: each names the path and the
// OS error.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace shell {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "failed to <action> at path: <path> with error: <message> (os error <n>)".
FileError os_error(std::string_view action, const std::filesystem::path& path,
                   const std::error_code& error);
FileError os_error(std::string_view action, const std::filesystem::path& path, int error);

// Writes all of `bytes` to `fd`, retrying short writes; `path` names it in the error.
void write_all(int fd, std::string_view bytes, const std::filesystem::path& path);

// The whole file. Throws FileError.
std::string read_whole_file(const std::filesystem::path& path);
// The rest of the open file `fd`; `path` names it in the error.
std::string read_whole_fd(int fd, const std::filesystem::path& path);
// The same, or nullopt when the file does not exist.
std::optional<std::string> read_file_if_present(const std::filesystem::path& path);

// Replaces the file with `bytes` through a temporary file in the same folder, so a reader (or
// a crash) sees the old content or the new one, never a part. Keeps the mode of a file it
// replaces. Throws FileError.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);
// The same for the file `name` in the open folder `folder` (which may be an O_PATH descriptor):
// the temporary file and the rename stay in that folder, whatever happens to its path. A link
// named `name` is replaced, not followed. `path` names the file in errors.
void write_file_atomically_at(int folder, const std::string& name, std::string_view bytes,
                              const std::filesystem::path& path);

}  // namespace shell

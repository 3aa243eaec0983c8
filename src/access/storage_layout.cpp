/*
 * Works out where the collection lies by reading the storage settings and testing the root they
 * name. stored_data_root does the reading and has unusable_data_root judge the root;
 * current_layout then builds the paths below an accepted root or falls back to the default
 * folders. Nothing is cached, so each call goes to the disk and two calls in a row may differ.
 */
#include "access/storage_layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include "shell/file_io.h"
#include "shell/file_scope.h"
#include "shell/path_text.h"
#include "shell/text_codec.h"
#include "shell/unique_fd.h"

namespace korvan::access {
namespace {

namespace fs = std::filesystem;

// Folders of the system itself: a data root never lies at or below one of them.
bool is_within(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    // A folder written with a trailing slash ends in an empty part, so "/a/b/" still holds "/a/b".
    if (f->empty() && std::next(f) == folder.end()) return true;
    // Compares whole parts, not characters: "/data/korvan2" is not within "/data/korvan".
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

enum class DatabaseFile { absent, database, damaged };

// What stands at the layout's database path. Only a regular file (not a link) counts; it is a
// database when it is empty or starts as an SQLite database does, else damaged (unreadable, or
// no database): still the collection's file, which must be named, not passed over.
DatabaseFile database_file(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return DatabaseFile::absent;
  // The path may have changed since lstat: O_NOFOLLOW refuses a link put there, O_NONBLOCK keeps a
  // FIFO from blocking the open, and the fstat below checks what was really opened.
  shell::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd) return errno == EACCES ? DatabaseFile::damaged : DatabaseFile::absent;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return DatabaseFile::absent;
  if (info.st_size == 0) return DatabaseFile::database;
  static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
  char head[sizeof kHeader] = {};
  // A file shorter than 16 bytes gives a short read and so counts as damaged, unlike an empty one.
  const bool header = ::read(fd.get(), head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                      std::memcmp(head, kHeader, sizeof head) == 0;
  return header ? DatabaseFile::database : DatabaseFile::damaged;
}

}  // namespace

StorageLayout default_layout(const shell::UserFolders& folders) {
  return {{},
          folders.config / kDatabaseFile,
          folders.local_data / kMediaFolder,
          folders.local_data / kCoverFolder};
}

std::optional<std::string> unusable_data_root(const fs::path& root,
                                              const shell::UserFolders& folders) {
  if (auto unusable = shell::unusable_path_text(root.native())) return *unusable;
  if (!root.is_absolute()) return std::string("not an absolute path");
  const fs::path real = shell::resolve_links(root);
  if (auto broad = shell::broad_folder(real, folders)) return *broad;
  for (const auto& own : {folders.home, folders.config, folders.data, folders.local_data,
                          folders.cache, folders.log}) {
    // Asks whether the program's folder lies in the root, not the reverse. With the home folder
    // "/home/a", the roots "/home/a" and "/home" are refused here, while "/home/a/cards" passes
    // this test.
    if (!own.empty() && is_within(shell::resolve_links(own), real)) {
      return "the home folder, one of the program's own folders or a folder holding them (" +
             shell::valid_utf8(own.native()) + ")";
    }
  }
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return std::string("not an existing folder");
  }
  // A damaged file passes; only a missing one, or something that is no regular file, rules the
  // root out.
  if (database_file(real / kDatabaseFile) == DatabaseFile::absent) {
    return std::string("holds no ") + kDatabaseFile;
  }
  return std::nullopt;
}

StoredRoot stored_data_root(const shell::UserFolders& folders) {
  using nlohmann::json;
  const auto file = folders.data / kStorageBootstrapFile;
  json settings;
  try {
    const auto text = shell::read_file_if_present(file);
    // An empty result, with neither root nor reason, means that no root is named; a reason is
    // given only when the file cannot be read or parsed, or its root is turned down.
    if (!text) return {};
    // With exceptions switched off, bad JSON comes back as a discarded value, tested below.
    settings = json::parse(*text, nullptr, false);
  } catch (const shell::FileError& error) {
    return {std::nullopt, error.what()};
  }
  if (settings.is_discarded()) return {std::nullopt, "not valid JSON"};
  if (!settings.is_object()) return {};
  const auto root = settings.find("dataRoot");
  if (root == settings.end() || !root->is_string()) return {};
  const auto& text = root->get_ref<const std::string&>();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  if (auto refused = unusable_data_root(fs::path(text), folders)) {
    std::string shown = shell::valid_utf8(text);
    // A JSON string can carry a NUL as an escape, which would cut the message short wherever it is
    // read as a C string; it is shown as a backslash and a zero.
    for (auto at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at)) {
      shown.replace(at, 1, "\\0");
    }
    return {std::nullopt, "dataRoot \"" + shown + "\": " + *refused};
  }
  const auto root_path = fs::path(text).lexically_normal();
  // The root has already passed, so this only tells a damaged database file from a good one.
  const bool damaged =
      database_file(shell::resolve_links(root_path) / kDatabaseFile) == DatabaseFile::damaged;
  return {root_path, {}, damaged};
}

StorageLayout current_layout(const shell::UserFolders& folders) {
  const auto stored = stored_data_root(folders);
  // A refused root ends in the default layout too, and its reason is dropped here; a caller that
  // wants it asks stored_data_root.
  if (!stored.root) return default_layout(folders);
  const auto& root = *stored.root;
  return {root, root / kDatabaseFile, root / kMediaFolder, root / kCoverFolder};
}

}  // namespace korvan::access

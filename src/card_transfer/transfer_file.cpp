#include "card_transfer/transfer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "shell/unique_fd.h"
#include "shell/utf8.h"

namespace korvan::card_transfer {
namespace {

constexpr std::string_view kFolderName = "korvan-card-transfer";

Error refused(std::string text) { return {std::move(text), Error::Kind::refused}; }

Error not_found() { return refused("Selka-Transfer wurde nicht gefunden."); }

std::string system_error_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

std::string file_name(std::string_view token) { return std::string(token) + ".json"; }

// Owned by this user and writable by no other account. Group write is allowed only for the
// user's own primary group, which desktops with per-user groups hand out by default.
bool trusted(const struct stat& status) {
  if (status.st_uid != geteuid()) return false;
  if ((status.st_mode & S_IWOTH) != 0) return false;
  if ((status.st_mode & S_IWGRP) != 0 && status.st_gid != getegid()) return false;
  return true;
}

// The transfer folder, or nothing when it (or the temp folder) does not exist; "not found"
// when it is a link, not a folder, or not trusted.
Result<std::optional<shell::UniqueFd>> open_folder(const std::filesystem::path& temp_folder) {
  shell::UniqueFd temp(::open(temp_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!temp) {
    if (errno == ENOENT) return std::optional<shell::UniqueFd>();
    return not_found();
  }
  const std::string name(kFolderName);
  shell::UniqueFd folder(
      ::openat(temp.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    if (errno == ENOENT) return std::optional<shell::UniqueFd>();
    return not_found();
  }
  struct stat status {};
  if (::fstat(folder.get(), &status) != 0 || !S_ISDIR(status.st_mode) || !trusted(status)) {
    return not_found();
  }
  return std::optional<shell::UniqueFd>(std::move(folder));
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const auto decoded = shell::decode_utf8(bytes.substr(at));
    if (!decoded.valid) return false;
    at += decoded.length;
  }
  return true;
}

}  // namespace

std::filesystem::path system_temp_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr ? std::filesystem::path(tmpdir) : std::filesystem::path("/tmp");
}

std::filesystem::path transfer_path(const std::filesystem::path& temp_folder,
                                    std::string_view token) {
  return temp_folder / kFolderName / file_name(token);
}

Result<std::string> read_transfer_file(const std::filesystem::path& temp_folder,
                                       std::string_view token) {
  auto folder = open_folder(temp_folder);
  if (!folder) return folder.error();
  if (!folder.value()) return not_found();

  // Non-blocking, so that a pipe planted in place of the file cannot stall the window.
  const std::string name = file_name(token);
  shell::UniqueFd file(::openat(folder.value()->get(), name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return not_found();
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return not_found();
  // A folder in its place is let through: reading it fails below, as for any unreadable file.
  if ((!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) || !trusted(status)) {
    return not_found();
  }
  const auto too_large = [] { return refused("Selka-Transfer ist zu groß."); };
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxTransferBytes) return too_large();

  const auto unreadable = [](std::string reason) {
    return refused("Selka-Transfer konnte nicht gelesen werden: " + reason);
  };
  // One byte more than allowed tells a file that grew since its size was read.
  std::string text(kMaxTransferBytes + 1, '\0');
  std::size_t length = 0;
  while (length < text.size()) {
    const ssize_t got = ::read(file.get(), text.data() + length, text.size() - length);
    if (got < 0) {
      if (errno == EINTR) continue;
      return unreadable(system_error_text(errno));
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  if (length > kMaxTransferBytes) return too_large();
  text.resize(length);
  if (!is_utf8(text)) return unreadable("stream did not contain valid UTF-8");
  return text;
}

Result<void> remove_transfer_file(const std::filesystem::path& temp_folder,
                                  std::string_view token) {
  auto folder = open_folder(temp_folder);
  if (!folder) return folder.error();
  if (!folder.value()) return {};

  // The folder is this user's alone, so the entry checked here is the one removed below.
  const std::string name = file_name(token);
  const int folder_fd = folder.value()->get();
  const auto unremovable = [](int code) {
    return refused("Selka-Transfer konnte nicht entfernt werden: " + system_error_text(code));
  };
  struct stat status {};
  if (::fstatat(folder_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return unremovable(errno);
  }
  if (!S_ISREG(status.st_mode) || !trusted(status)) return not_found();
  if (::unlinkat(folder_fd, name.c_str(), 0) != 0 && errno != ENOENT) return unremovable(errno);
  return {};
}

}  // namespace korvan::card_transfer

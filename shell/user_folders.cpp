/*
 * Works out the current user's folders for the program. resolve_user_folders takes each XDG base
 * folder, or its default under the home folder, and appends the identifier; it creates nothing on
 * disk.
 */
#include "shell/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace shell {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // Asked only when HOME is unset or empty. The entry lies in static storage, so its path is
  // copied out at once.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

std::filesystem::path xdg_folder(const char* variable, const std::filesystem::path& fallback) {
  const char* value = std::getenv(variable);
  // A relative value counts as unset, as the XDG specification requires.
  if (value == nullptr || *value != '/') return fallback;
  return value;
}

}  // namespace

UserFolders resolve_user_folders(const std::string& identifier) {
  UserFolders folders;
  folders.home = home_folder();
  folders.user_config_home = xdg_folder("XDG_CONFIG_HOME", folders.home / ".config");
  folders.user_data_home = xdg_folder("XDG_DATA_HOME", folders.home / ".local/share");
  const auto cache_home = xdg_folder("XDG_CACHE_HOME", folders.home / ".cache");
  folders.config = folders.user_config_home / identifier;
  folders.data = folders.user_data_home / identifier;
  folders.local_data = folders.data;
  folders.cache = cache_home / identifier;
  folders.log = folders.data / "logs";
  return folders;
}

}  // namespace shell

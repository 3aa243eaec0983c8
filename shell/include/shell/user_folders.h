// The per-user folders of an application, after the XDG base directory rules.
#pragma once

#include <filesystem>
#include <string>

namespace shell {

struct UserFolders {
  std::filesystem::path home;
  std::filesystem::path config;            // $XDG_CONFIG_HOME/<identifier>
  std::filesystem::path data;              // $XDG_DATA_HOME/<identifier>
  std::filesystem::path local_data;        // same folder as data on this platform
  std::filesystem::path cache;             // $XDG_CACHE_HOME/<identifier>
  std::filesystem::path log;               // <data>/logs
  std::filesystem::path user_config_home;  // $XDG_CONFIG_HOME itself
  std::filesystem::path user_data_home;    // $XDG_DATA_HOME itself
};

// Reads HOME and the XDG variables; an unset, empty or relative variable takes its default.
UserFolders resolve_user_folders(const std::string& identifier);

}  // namespace shell

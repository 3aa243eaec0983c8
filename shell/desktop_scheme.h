// Tells the desktop that this program opens links of a URL scheme: a hidden desktop entry that
// names the program as the scheme's handler, made the default handler in mimeapps.list.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct SchemeRegistration {
  std::string desktop_id;  // "<name>.desktop"
  std::string display_name;
  std::filesystem::path program;  // absolute path written into Exec
  std::vector<std::string> schemes;
  std::filesystem::path applications_dir;  // usually $XDG_DATA_HOME/applications
  std::filesystem::path mimeapps_list;     // usually $XDG_CONFIG_HOME/mimeapps.list
};

// Quotes a program path for a desktop entry's Exec key (before key-file escaping).
std::string quote_exec_argument(const std::string& argument);

// Idempotent; an error text on failure.
std::optional<std::string> register_url_schemes(const SchemeRegistration& registration);

}  // namespace shell

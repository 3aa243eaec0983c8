/*
 * Turns the arguments of a reveal call into checked paths or the reason for refusal. All strings
 * are gathered first, then tested in order, and the first bad one refuses the whole call.
 */
#include "shell/reveal_paths.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "shell/path_text.h"
#include "shell/text_codec.h"

namespace shell {

std::variant<std::vector<std::filesystem::path>, std::string> paths_to_reveal(
    const FileScope& scope, const nlohmann::json& args) {
  std::vector<std::string> given;
  const auto list = args.find("paths");
  const auto one = args.find("path");
  // An array wins over a single path even when empty, so {paths: [], path: "/a"} is refused.
  if (list != args.end() && list->is_array()) {
    for (const auto& item : *list) {
      if (!item.is_string()) return std::string("cannot reveal: every path must be a string");
      given.push_back(item.get<std::string>());
    }
  } else if (one != args.end() && one->is_string()) {
    given.push_back(one->get<std::string>());
  }
  if (given.empty()) return std::string("cannot reveal: no path given");
  std::vector<std::filesystem::path> paths;
  for (const auto& text : given) {
    if (auto unusable = unusable_path_text(text)) return "cannot reveal: " + *unusable;
    const std::filesystem::path path(text);
    if (!path.is_absolute()) return "cannot reveal " + text + ": not an absolute path";
    // Normalized before the scope check, so /data/x/../../etc is judged as /etc.
    const auto normal = path.lexically_normal();
    if (!scope.allows(normal)) return "cannot reveal: forbidden path: " + valid_utf8(text);
    struct stat info {};
    // Runs after the scope check, so a refusal does not reveal whether an outside path exists.
    if (::stat(normal.c_str(), &info) != 0) {
      return "cannot reveal " + text + ": no such file or folder";
    }
    paths.push_back(normal);
  }
  return paths;
}

}  // namespace shell

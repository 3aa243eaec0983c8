// What the opener may reveal: paths inside the file scope, checked before anything is shown.
// Kept apart from the GTK front so that it is tested without a window.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "shell/file_scope.h"

namespace shell {

// The paths of a reveal call ({path} or {paths: [...]}), lexically normal, each usable
// (unusable_path_text), inside `scope` and existing; or why the call is refused.
std::variant<std::vector<std::filesystem::path>, std::string> paths_to_reveal(
    const FileScope& scope, const nlohmann::json& args);

}  // namespace shell

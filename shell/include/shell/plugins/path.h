// Path arithmetic for the page and the per-user folders it may name.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "shell/application.h"

namespace shell {

// The per-user folder the page names by its enum code or by name ("AppData", 14, …); nullopt
// for anything else.
std::optional<std::filesystem::path> base_directory(const nlohmann::json& kind,
                                                    const UserFolders& folders);

class PathPlugin : public Plugin {
 public:
  std::string_view name() const override { return "path"; }
  PluginInitResult initialize(Application& app) override;
};

}  // namespace shell

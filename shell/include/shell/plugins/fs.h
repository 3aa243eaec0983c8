// File commands of the page. Every path is resolved and checked against the file scope before
// anything is touched; binary content travels as base64 text.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string_view>

#include "shell/application.h"
#include "shell/file_io.h"

namespace shell {

// A plugin command from a body that answers a JSON value; a FileError it throws becomes the
// page's error text.
PluginCommand answering(std::function<nlohmann::json(const nlohmann::json&)> body);

class FsPlugin : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }
  PluginInitResult initialize(Application& app) override;
};

}  // namespace shell

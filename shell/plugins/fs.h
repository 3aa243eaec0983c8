// File commands of the page. Every path is resolved and checked against the file scope before
// anything is touched; binary content travels as base64 text.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/application.h"

namespace shell {

// A failed file operation, worded for the page: names the path and the OS error.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file with `bytes` through a temporary file in the same folder, so a reader (or
// a crash) sees the old content or the new one, never a part. Keeps the mode of a file it
// replaces. Throws FileError.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file. Throws FileError.
std::string read_whole_file(const std::filesystem::path& path);

// A plugin command from a body that answers a JSON value; a FileError it throws becomes the
// page's error text.
PluginCommand answering(std::function<nlohmann::json(const nlohmann::json&)> body);

class FsPlugin : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }
  PluginInitResult initialize(Application& app) override;
};

}  // namespace shell

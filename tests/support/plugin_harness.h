// Calls commands the way the application's own page does, through the real router, and waits
// for the answer while running the main loop (answers from worker threads arrive through it).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "access/path_checks.h"
#include "shell/application.h"

namespace korvan::testing {

class PluginHarness {
 public:
  // The program's context (allow-list and file scope, with the storage folder it restores at
  // start) around the given plugins; the per-user folders come from the environment (use a
  // TempHome first).
  explicit PluginHarness(std::vector<std::unique_ptr<shell::Plugin>> plugins,
                         shell::CommandHandler program_commands = {});

  shell::Application& app() { return *app_; }

  // As the user's choice of `path` in a dialog: a file, or a folder with everything below it.
  void choose(const std::filesystem::path& path, bool recursive = true);
  // Makes `root` the storage location in force, as a finished storage move leaves it (its
  // database file must be there for the program to take it).
  void use_storage_root(const std::filesystem::path& root);

  // Routes a call from window "main" on our own origin; fails the test after 30 s.
  shell::Reply call(const std::string& name, const std::string& args_json);
  // The same from another window or origin.
  shell::Reply call_as(const std::string& window, const std::string& origin,
                       const std::string& name, const std::string& args_json);

  // Events the page would have received, as "<event> <payload>".
  const std::vector<std::string>& page_events() const { return page_events_; }

 private:
  std::unique_ptr<shell::Application> app_;
  std::unique_ptr<access::PageReach> reach_;  // the backend's path checks measure against app_
  std::vector<std::string> page_events_;
};

// A fresh instance of each plugin type, in order.
template <typename... Plugins>
std::vector<std::unique_ptr<shell::Plugin>> plugins() {
  std::vector<std::unique_ptr<shell::Plugin>> list;
  (list.push_back(std::make_unique<Plugins>()), ...);
  return list;
}

// The value of an answer that must have succeeded (the error text otherwise, marked).
std::string value_of(const shell::Reply& reply);

}  // namespace korvan::testing

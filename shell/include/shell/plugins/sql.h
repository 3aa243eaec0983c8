// Lets the page use SQLite databases: one connection per database file, each with its own worker
// thread that runs the connection's statements in call order, so the main loop never waits.
#pragma once

#include <memory>

#include "shell/application.h"

namespace shell {

class SqlPlugin : public Plugin {
 public:
  SqlPlugin();
  ~SqlPlugin() override;  // lets every connection finish its queued work, then closes it

  std::string_view name() const override { return "sql"; }
  PluginInitResult initialize(Application& app) override;

 private:
  struct Connections;
  std::unique_ptr<Connections> connections_;
};

}  // namespace shell

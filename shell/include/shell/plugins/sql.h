// Lets the page use SQLite databases: one connection per database file, each with its own worker
// thread that runs the connection's statements in call order, so the main loop never waits.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/application.h"

namespace shell {

// Whether the page may open the database file `file` (absolute and lexically normal): nullopt
// lets it, a text refuses the load with that text.
using DatabaseGate =
    std::function<std::optional<std::string>(const Application&, const std::filesystem::path&)>;

// Runs `write`, a statement of the page that changes the database file `file`, and answers what
// it answers; or refuses it by throwing std::runtime_error with the refusal's text.
using WriteGate = std::function<std::string(const std::filesystem::path& file,
                                            const std::function<std::string()>& write)>;

// Every connection is set up for untrusted SQL (shell/untrusted_sql.h): it refuses ATTACH (and
// so VACUUM INTO), DETACH and the pragmas that move SQLite's own files elsewhere, so the page
// reaches the database files its gate lets it open and no other; and it refuses the functions
// and virtual-table modules that reach native code, with lengths capped.
class SqlPlugin : public Plugin {
 public:
  // Without a gate, a file the file scope allows may be opened; without a write gate, every
  // write runs.
  explicit SqlPlugin(DatabaseGate gate = {}, WriteGate write_gate = {});
  ~SqlPlugin() override;  // lets every connection finish its queued work, then closes it

  std::string_view name() const override { return "sql"; }
  PluginInitResult initialize(Application& app) override;

 private:
  struct Connections;
  std::unique_ptr<Connections> connections_;
};

}  // namespace shell

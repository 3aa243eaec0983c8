// Keeps the file scope's run-time extensions (files and folders the user opened to the program)
// across restarts.
#pragma once

#include <memory>

#include "shell/application.h"

namespace shell {

class PersistedScopePlugin : public Plugin {
 public:
  PersistedScopePlugin();
  ~PersistedScopePlugin() override;

  std::string_view name() const override { return "persisted-scope"; }
  PluginInitResult initialize(Application& app) override;

 private:
  struct Saved;
  std::shared_ptr<Saved> saved_;  // shared with the scope's listener
};

// In the data folder: the saved extensions.
inline constexpr const char* kPersistedScopeFile = ".persisted-scope.json";

}  // namespace shell

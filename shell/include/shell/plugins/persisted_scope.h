// Keeps the file scope's run-time extensions (files and folders the user opened to the program)
// across restarts, as long as the program says they still serve: at start, a saved entry it no
// longer vouches for (a storage folder no longer in use, an old dialog pick) is dropped from the
// scope and from the file.
#pragma once

#include <functional>
#include <memory>

#include "shell/application.h"

namespace shell {

class PersistedScopePlugin : public Plugin {
 public:
  // Whether a saved entry still serves; without one, every saved entry does.
  using StillServes = std::function<bool(const Application&, const FileScope::Entry&)>;

  explicit PersistedScopePlugin(StillServes still_serves = {});
  ~PersistedScopePlugin() override;

  std::string_view name() const override { return "persisted-scope"; }
  PluginInitResult initialize(Application& app) override;

 private:
  struct Saved;
  std::shared_ptr<Saved> saved_;  // shared with the scope's listener
  StillServes still_serves_;
};

// In the data folder: the saved extensions.
inline constexpr const char* kPersistedScopeFile = ".persisted-scope.json";

}  // namespace shell

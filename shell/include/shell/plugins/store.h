// Key-value stores for the page: JSON files, in the data folder unless the path is absolute.
// Changes stay in memory until the page saves.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/application.h"

namespace shell {

class StorePlugin : public Plugin {
 public:
  StorePlugin();
  ~StorePlugin() override;

  std::string_view name() const override { return "store"; }
  PluginInitResult initialize(Application& app) override;

  // Forgets a loaded store without saving it (the page's resource close); false when unknown.
  bool close(std::int64_t rid);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace shell

// Lets the page listen to events of the native side (and of the page itself).
#pragma once

#include "shell/application.h"

namespace shell {

class EventPlugin : public Plugin {
 public:
  std::string_view name() const override { return "event"; }
  PluginInitResult initialize(Application& app) override;
};

}  // namespace shell

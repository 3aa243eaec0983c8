// Shows a file or folder inside the file scope in the desktop's file manager. Opening URLs or
// files is not offered.
#pragma once

#include "shell/application.h"

namespace shell::gtk {

class OpenerPlugin : public Plugin {
 public:
  std::string_view name() const override { return "opener"; }
  PluginInitResult initialize(Application& app) override;
};

}  // namespace shell::gtk
